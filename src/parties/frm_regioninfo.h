// The region master and the area master: the two levels of the geography
// that customers and suppliers are placed in. Areas are numbered within
// their region.
#pragma once

#include "shell/codedmasterform.h"

namespace parties {

class frm_RegionInfo : public shell::CodedMasterForm {
    Q_OBJECT
public:
    explicit frm_RegionInfo(QWidget *parent = nullptr);
};

class frm_AreaInfo : public shell::CodedMasterForm {
    Q_OBJECT
public:
    explicit frm_AreaInfo(QWidget *parent = nullptr);
    widgets::DataCombo *dbc_Region;
};

} // namespace parties
