#pragma once
// ".:: Ticket Detallado ::.": one ticket of an agency and a day, its header, its lines with the
// number and the sign or animal as the players read them, and the total; it prints the ticket and,
// when the opening allows it, offers its annulment (TfrmMensa4).
//
// Its inputs are labels the opener sets before ShowModal, each with its objectName, so a form of
// another subsystem sets them through the registry (core/FormFields.h):
//   codigo   the agency code             agencia  the agency's name, or empty (shown only)
//   fecha    the ticket's day as dd/mm/yyyy: the business date reads ren_tickets, any other day
//            historico_ren_tickets of that day
//   ticket   the ticket number
//   bandera  "S" offers the annulment, anything else forbids it. It rests at "S": "S" when the form
//            is made and again after "Cerrar", so an opener that does not set it offers it.
// The report forms use gvb::rep::openTicketDetail (reports/DrillInputs.h), which sets the same labels.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"
#include "platform/base/ReportLayout.h"
#include "reports/DrillInputs.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;
namespace gvb::ui { class Grid; }

class TfrmRPRece2111 : public TForm, public gvb::rep::TicketDetailTarget {
    Q_OBJECT
public:
    explicit TfrmRPRece2111(QWidget* parent = nullptr);
    ~TfrmRPRece2111() override;

    // Inputs (see above) and the header.
    QLabel* codigo = nullptr;
    QLabel* agencia = nullptr;
    QLabel* fecha = nullptr;
    QLabel* ticket = nullptr;
    QLabel* bandera = nullptr;     // hidden
    QLabel* hora = nullptr;
    QLabel* cliente = nullptr;
    QLabel* usuario = nullptr;
    QLabel* estado = nullptr;      // "Jugando" or "Anulado"
    gvb::ui::Grid* Tabla = nullptr;
    QLabel* tota = nullptr;        // the running total of the lines
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* cmdEliminar = nullptr;  // "Anular"

    void setInput(const gvb::rep::TicketDetailInput& input) override;

    void cmdCerrarClick();
    void cmdReporteClick();
    void cmdEliminarClick();

    // The print's description: the header's texts, one line per ticket line with its number and
    // sign as stored and its amount rounded to cents, and "Totales:" with the total.
    struct PrintHeader {
        QString codigo, agencia, ticket, fecha, hora, cliente, usuario, estado, total;
    };
    static void buildReport(gvb::report::Report& r, const PrintHeader& h);

protected:
    void FormShow() override;

private:
    // Reads the ticket's row into hora, cliente, usuario and estado; false when there is none or
    // the read failed (shown). `day` and `anulado` get the ticket's date and state (empty: none).
    bool readHeader(QDate& day, QString& anulado);
    // The lines' statement of the day `fecha` names (today's table or the history of that day).
    QString linesStatement(const QString& columns) const;
};

extern TfrmRPRece2111* frmRPRece2111;
