#pragma once
// ".:: Ventas x Sistema ::.": one code's consolidated sales split by system over the opener's range
// ("sistema"): the home system first, then each other system with rows. Every cell is a text already
// formatted; the six totals add the amounts as returned. An empty answer leaves the grid empty, with no
// message. The single instance, reused: the opener sets its input and shows it.
#include "othersys/Consolidada.h"
#include "reports/ReportForm.h"

class QLabel;
class QPushButton;

namespace gvb::cons {
// The pop-ups of the two code levels: the selected row of `grid` by system over the range.
void openSystems(ui::Grid& grid, const QDate& from, const QDate& to);
}

class TfrmRPRecG22 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPRecG22(QWidget* parent = nullptr);
    ~TfrmRPRecG22() override;

    QLabel* merata2 = nullptr;       // code, a blank and name
    QLabel* fechaTexto = nullptr;    // objectName "fecha"
    QLabel* fecha2Texto = nullptr;   // objectName "fecha2"
    QLabel* xtipo = nullptr;         // hidden: the row's tipo
    void setInput(const gvb::cons::SystemsInput& in);

    gvb::ui::Grid* Tabla1 = nullptr;
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Export."

    void Limpiar() override;
    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void BitBtn1Click();

protected:
    void FormShow() override { Rellenar(); }

private:
    QDate desde_, hasta_;
};
extern TfrmRPRecG22* frmRPRecG22;
