#pragma once
// ".:: Control Premiadas ::.": for each of the last seven days, the results loaded, the lotteries
// playing and the difference; a double click shows that day's results (TfrmVPremios).
#include "platform/Form.h"

namespace gvb::ui {
class Grid;
}

class TfrmControPre : public TForm {
    Q_OBJECT
public:
    explicit TfrmControPre(QWidget* parent = nullptr);
    ~TfrmControPre() override;

    gvb::ui::Grid* Lista = nullptr;

    void ListaDblClick(int row);

protected:
    void FormShow() override;
};
extern TfrmControPre* frmControPre;
