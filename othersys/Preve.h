#pragma once
// ".:: Previsualizar Reportes Otros Sistemas ::.": an other system's results of one day, read from
// its workbook (or delimited text) by the system's import layout, previewed in a grid and, after the
// typed confirmation of TfrmPreve1, sent 1,000 lines a call (his_sistemas_pro_lote) and closed for the
// day (his_sistemas_fin 'A').
//
// The sub-bank (xbr, cLoteriar) decides which systems are offered; the lines and the closing are
// always sent as the console's own bank, and replace the day's lines of that bank's tree (the
// confirmation names the closing they replace). The layout comes from the chosen system's row;
// without a usable one "Pre-Visualizar" says what is missing and reads nothing.
//
// The preview reads the file and the system's codes in a query thread, and fills the grid a slice at
// a time; "Procesar" hands the preview to the import's sender (othersys/ImportSender.h), which sends
// the lines and the closing in a query thread on connections of its own, while the gauge moves: the
// form only shows its progress and its answer. The window keeps painting and answering, and the
// form's commands rest until it ends (busy()). Lines that would not
// be stored as shown (an amount that does not read, a code unknown or outside the tree, no code) are
// marked in red (column M = 1) and named before "Procesar"; they are never sent: the day is processed
// without them once the user agrees, and the closing's summary (so the audit) and the final message
// name them.
// The server keeps the lines pending until the closing: a line refused or a connection lost part-way,
// or a refused closing, leaves nothing of the import stored, and the preview stays to be sent again.
#include "othersys/ImportPreview.h"
#include "othersys/ImportSender.h"
#include "othersys/SystemChoice.h"
#include "core/TypedConfirm.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <array>
#include <memory>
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
    // The opening of the summary the closing records, from the path, system, day, xno and the total
    // labels (the sender adds the lines it names).
    QString summary() const;
    // A preview or a process is running in a query thread.
    bool busy() const { return busy_; }

protected:
    void FormShow() override;

private:
    struct PreviewJob;
    void limpio();
    void showFileDate();
    void setBusy(bool busy);
    void previewDone(PreviewJob& job);
    void previewShown();   // after the last slice of the grid: totals, marks named, commands back
    void sendDone(gvb::othersys::ImportSender& job);
    // Runs job->run() in a query thread with the form's commands at rest; `done` follows on this thread.
    template <typename Job>
    void runJob(std::shared_ptr<Job> job, void (TfrmPreve::*done)(Job&));
    // "Fila 9 (X-ZZ): Codigo alterno desconocido: X-ZZ", one per marked line of the preview.
    QStringList markedLines() const;
    std::optional<gvb::othersys::preview::Layout> layout_;
    QString layoutProblem_;
    gvb::othersys::preview::Preview preview_;   // the grid's lines: their sheet rows and marks
    bool busy_ = false;
    bool proceWas_ = false;
};

extern TfrmPreve* frmPreve;
extern TfrmPreve1* frmPreve1;
