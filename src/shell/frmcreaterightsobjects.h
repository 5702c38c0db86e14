// The maintenance window that rebuilds the rights objects from the menu:
// one object per menu entry, numbered in menu order, scrambled in
// sec_RightsObjects and plain in RightsObjects. Nothing opens it.
#pragma once

#include "shell/form.h"

class QPushButton;

namespace shell {

enum class RightsTable { Scrambled, Plain };

// Replaces every row of the table in one transaction: a failure leaves the
// rows that were there. Returns the number of objects written.
int rebuildRightsObjects(RightsTable table);

class frmCreateRightsObjects : public Form {
    Q_OBJECT
public:
    explicit frmCreateRightsObjects(QWidget *parent = nullptr);

    QPushButton *cmdStart, *Command1;

protected:
    void formLoad() override;

private:
    void rebuild(RightsTable table);
};

} // namespace shell
