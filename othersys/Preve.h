#pragma once
// ".:: Previsualizar Reportes Otros Sistemas ::.": an other system's results of one day, read from
// its workbook (or delimited text) by the system's import layout, previewed in a grid and, after the
// typed confirmation of TfrmPreve1, sent line by line (his_sistemas_pro) and closed for the day
// (his_sistemas_fin 'A').
//
// The sub-bank (xbr, cLoteriar) decides which systems are offered and whose previous closing the
// confirmation names; the lines and the closing are always sent as the console's own bank. The
// layout comes from the chosen system's row; without a usable one "Pre-Visualizar" says what is
// missing and reads nothing. Sending stops at the first line the server refuses or that fails: the
// day is then not closed and the preview stays, so "Procesar" can send it all again (the server
// counts each line once).
#include "othersys/ImportPreview.h"
#include "othersys/SystemChoice.h"
#include "core/TypedConfirm.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace gvb::ui {
class DatePicker;
}

class TfrmPreve1 : public gvb::kit::TypedConfirmForm {
    Q_OBJECT
public:
    explicit TfrmPreve1(QWidget* parent = nullptr);
    ~TfrmPreve1() override;
    QLabel* xproce = nullptr;    // the previous closing
    QLabel* xquien = nullptr;    // who ran it
    QLabel* xsistema = nullptr;  // system and day
    QLabel* xfilas = nullptr;    // ignored rows
};

class TfrmPreve : public TForm {
    Q_OBJECT
public:
    explicit TfrmPreve(QWidget* parent = nullptr);
    ~TfrmPreve() override;

    gvb::ui::DatePicker* fecha = nullptr;
    QPushButton* xbr = nullptr;
    QLineEdit* cLoteriar = nullptr;       // hidden: the chosen sub-bank, code and name
    gvb::othersys::SystemChoice systems{this};
    QLineEdit* xruta = nullptr;
    QLabel* xfecha = nullptr;             // the file's modification date and time
    gvb::ui::Grid* Lista = nullptr;       // columns c0 .. c10, accion, M
    std::array<QLabel*, 11> xt{};         // xt2 .. xt10 at 2 .. 10
    QFrame* Panel4 = nullptr;
    QProgressBar* Ga = nullptr;
    QPushButton* busco = nullptr;         // "Pre-Visualizar"
    QPushButton* Button2 = nullptr;       // "Explorar..."
    QPushButton* proce = nullptr;         // "Procesar"
    QPushButton* BitBtn1 = nullptr;       // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    int xno = 0;                          // lines the last preview ignored

    void xbrClick();
    void ajustesChange();
    void buscoClick();
    void Button2Click();
    void proceClick();
    void BitBtn1Click();
    // The summary the closing records, from the path, system, day, xno and the total labels.
    QString summary() const;

protected:
    void FormShow() override;

private:
    void limpio();
    void showFileDate();
    std::optional<gvb::othersys::preview::Layout> layout_;
    QString layoutProblem_;
};

extern TfrmPreve* frmPreve;
extern TfrmPreve1* frmPreve1;
