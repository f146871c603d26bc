#pragma once
// ".:: Monitoreo De Agencias En Linea ::. ": the active agencies of the bank or of one sub-bank's
// sub-tree and group, each with its devices, today's sales, last ticket and last connection, coloured
// by whether it is on line (bl_agemoni); the list refreshes itself every 62 seconds while the form is
// open, on a query object of its own. A double click on "Equipos" lists the agency's devices
// (TfrmAgelin2). The refresh timer rests while the devices or the print preview are open.
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/Selections.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace gvb {
class Query;
namespace ui {
class CodeCombo;
class Grid;
}  // namespace ui
}  // namespace gvb

class TfrmAgelin : public TForm {
    Q_OBJECT
public:
    explicit TfrmAgelin(QWidget* parent = nullptr);
    ~TfrmAgelin() override;

    QPushButton* xbr = nullptr;             // the sub-bank
    QLineEdit* cLoteriar = nullptr;         // hidden: "TODOS ", or "code name"
    gvb::ui::CodeCombo* cGrupo = nullptr;
    QRadioButton* rb1 = nullptr;            // "Receptor"
    QRadioButton* rb2 = nullptr;            // "Cod. Agencia"
    QRadioButton* rb3 = nullptr;            // "Version"
    gvb::ui::Grid* Lista = nullptr;
    QLabel* Label2 = nullptr;               // the number of agencies
    QLabel* Label12 = nullptr;              // the sum of their sales
    QLabel* Label9 = nullptr;               // the "Fuera de Linea" swatch
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QTimer* timito = nullptr;               // the refresh, 62 s, running while the form is open

    QString orden = QStringLiteral("ver");  // "rec", "cod" or "ver"
    gvb::rep::ReceiverChoice receiver;

    // Refreshes the list; mode "1" prints it afterwards.
    void Rellenao(const QString& mode);
    // The print: `h` is the page header with its title and filters, `agencies` the rows printed.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, int agencies);
    void xbrClick();
    void ListaCellDblClick(int col, int row);
    void cmdReporteClick();
    void BitBtn1Click();
    void cmdCerrarClick();
    void timitoTimer();

    // The rows of the last refresh, as the print reads them.
    const gvb::report::DataSet& rows() const { return rows_; }

    static const QColor kOffLine;   // RGB 255, 0, 0
    static const QColor kOnLine;    // RGB 0, 128, 0

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void Grupos();
    void setOrder(const QString& order);
    // Runs `what` with the refresh timer stopped, and starts it again afterwards while the form is
    // still open.
    void timerHeld(const std::function<void()>& what);

    std::unique_ptr<gvb::Query> refresh_;   // the list's own query object
    gvb::report::DataSet rows_;
    bool filling_ = false;
};
extern TfrmAgelin* frmAgelin;

// ".:: Dispositivos ::.": the devices of one agency, latest connection first.
class TfrmAgelin2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmAgelin2(QWidget* parent = nullptr);
    ~TfrmAgelin2() override;

    QLabel* xxre = nullptr;      // the agency's sub-bank
    QLabel* xxage = nullptr;     // "code name"
    QLabel* xxage2 = nullptr;    // hidden: the agency's code
    gvb::ui::Grid* Lista = nullptr;
    QPushButton* cmdCerrar = nullptr;

protected:
    void FormShow() override;
};
extern TfrmAgelin2* frmAgelin2;
