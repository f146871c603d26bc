#pragma once
// ".:: Monitoreo de Vtas. ::.": what each number of each lottery has sold today, refreshed while the
// terminals sell. The server computes the rows (bl_monitoreo_linea) for a sub-bank or all, the open
// lotteries or a chosen set, a kind of number, with or without sign, above a minimum; the form calls
// it at once when monitoring starts and then every 30 seconds, and counts the seconds since the last
// refresh. A double click on a row stops monitoring and lists the tickets holding that number.
//
// States: idle (after showing or "Pausar"), picking (the sub-bank tree is shown), monitoring
// (refresco on). "Cerrar" is enabled only when idle; Escape closes only then too.
//
// The refresh runs in a query thread on a connection of its own, so the window keeps painting and
// answering while the server works, and one refresh at a time: a timer that falls due while a
// refresh (or the message it shows) is still open does nothing, and "Cerrar" stays off meanwhile.
// The sixth argument is x22, the last row of the page ("Siguiente" and "Anterior" move it by 1000);
// a "Seleccion" sends today's lotteries quoted and the ticked ones bare, and the server shows the
// ticked ones among today's. A refusal of the server (a minimum that is no number, a sub-bank outside
// the console's) or a failed call is shown and monitoring stops.
// Arbol.txt holds the tree while the form is open; "Cerrar" deletes it.
#include "platform/Form.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidgetItem;
class QWidget;
class TQespSearchTreeview;
namespace gvb::db {
struct ResultSet;
}
namespace gvb::ui {
class CheckList;
class Grid;
}

class TfrmAmonitor : public TForm {
    Q_OBJECT
public:
    explicit TfrmAmonitor(QWidget* parent = nullptr);
    ~TfrmAmonitor() override;

    QPushButton* boto_rec = nullptr;      // the chosen sub-bank; a click opens the tree
    QLabel* cLoteriar = nullptr;          // hidden: the receiver argument
    QWidget* panelArbol = nullptr;        // the tree panel
    TQespSearchTreeview* tv = nullptr;
    QLineEdit* SearchBox = nullptr;       // "Buscar :"
    QRadioButton* L1 = nullptr;           // "Todas": never shown
    QRadioButton* L2 = nullptr;           // "Abiertas"
    QRadioButton* L3 = nullptr;           // "Seleccion"
    QWidget* panelLoterias = nullptr;     // the user's lotteries
    gvb::ui::CheckList* listado = nullptr;
    QRadioButton* N1 = nullptr;           // "Todos"
    QRadioButton* N2 = nullptr;           // "Triples"
    QRadioButton* N3 = nullptr;           // "Terminales"
    QRadioButton* n4 = nullptr;           // "Cuadruple"
    QRadioButton* s1 = nullptr;           // "Todos"
    QRadioButton* s2 = nullptr;           // "Sin Signo"
    QRadioButton* s3 = nullptr;           // "Con Signo"
    QLineEdit* montoMinimo = nullptr;     // "Rango de Vta. > A: " the minimum amount, sent as typed
    QPushButton* Boto2 = nullptr;         // "Monitorear"
    QPushButton* Boto3 = nullptr;         // "Pausar"
    QPushButton* Boto4 = nullptr;         // "Siguiente"
    QPushButton* Boto1 = nullptr;         // "Anterior"
    QPushButton* Boto5 = nullptr;         // "Cerrar"
    QLabel* R1 = nullptr;                 // the shown range
    QLabel* R2 = nullptr;
    QWidget* panelSegundos = nullptr;   // "Seg."
    QLabel* segundos = nullptr;         // seconds since the last refresh
    QLabel* totalVentas = nullptr;      // "Total :"
    gvb::ui::Grid* Tabla = nullptr;
    QTimer* refresco = nullptr;   // refresh, 30 s
    QTimer* contador = nullptr;   // seconds counter, 1 s

    int va = 0;                           // the seconds counter
    int x11 = 0;                          // the shown range
    int x22 = 1000;
    QString laslote;                      // the lottery argument of the last call
    QStringList ids;                      // the ids of listado's entries, upper case

    // The lottery argument: "Abiertas", or today's active lotteries quoted, each followed by ",",
    // then every ticked entry of listado, followed by "," unless it is the list's last entry.
    QString lotteryArgument();
    QString signArgument() const;
    QString kindArgument() const;

    void Boto2Click();
    void Boto3Click();
    void Boto4Click();
    void Boto1Click();
    void Boto5Click();
    void boto_recClick();
    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void L3Click();
    void TablaCellDblClick(int row);
    void refrescoTimer();
    void contadorTimer();
    void Rellenar();
    // A refresh is running in its query thread.
    bool busy() const { return refreshing_; }

    void reject() override;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void Parar();
    void Seguir();
    void showRange();
    void refreshDone();
    void fill(const gvb::db::ResultSet& rs);

    bool refreshing_ = false;
    bool closeWasEnabled_ = true;
    bool pausedDuringRefresh_ = false;
};

extern TfrmAmonitor* frmAmonitor;
