// The four statement windows on the report frame.
#pragma once

#include "reports/statements/statements.h"
#include "shell/reportform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace statements {

class frm_rpt_TrialBalanceReport : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_TrialBalanceReport();
    QCheckBox *Chk_OverAll = nullptr;
    QCheckBox *Chk_OrderBy = nullptr;

protected:
    void showProcedure() override;
};

class frm_rpt_SubSidiarySheetReport : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_SubSidiarySheetReport();
    QLineEdit *txt_AccountNo = nullptr;
    widgets::DataCombo *dbc_AccountTitle = nullptr;
    QCheckBox *Chk_OverAll = nullptr;

    void PopulateAccounts();

protected:
    void fillOwnLists() override;
    void setDefaults() override;
    bool checkBeforeShow() override;
    void showProcedure() override;

private:
    void accountNoTyped(const QString &text);
};

// A statement printed in one of two styles, the first choice read from a
// program-wide setting. A stored style naming neither leaves no choice, and
// Show then builds nothing.
class StyledStatement : public shell::ReportForm {
    Q_OBJECT
public:
    StyledStatement(shell::ReportSetup setup, const QString &defaultStyle);
    QComboBox *cbo_Style = nullptr;
    // The chosen style; empty when none is.
    std::optional<Style> style() const;

protected:
    void fillOwnLists() override;
    void setDefaults() override;

private:
    const QString &m_defaultStyle;
};

class frm_rpt_ProfitLossReport : public StyledStatement {
    Q_OBJECT
public:
    frm_rpt_ProfitLossReport();

protected:
    void showProcedure() override;
};

class frm_rpt_BalanceSheetReport : public StyledStatement {
    Q_OBJECT
public:
    frm_rpt_BalanceSheetReport();

protected:
    void showProcedure() override;
};

} // namespace statements
