#pragma once
// The loans: "...::: Prestamos Agencias :::..." lists the loans of agencies, "...::: Prestamos
// Receptores :::..." those of sub-banks, by sub-bank (and agency) and status, with the totals of
// amounts and balances. From the list a loan is added or changed (the creation form), deleted, and
// the list printed and exported. The server keeps loans and balances (bl_prestamos, bl_prestamo_ope).
#include "platform/Form.h"
#include "reports/Selections.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfrmCreaPresta;

namespace gvb::report {
class Report;
}
namespace gvb::ui {
class Grid;
}

class TfrmPrestamos : public TForm {
    Q_OBJECT
public:
    enum class Kind { Agency, Receiver };
    explicit TfrmPrestamos(QWidget* parent = nullptr);
    ~TfrmPrestamos() override;

    QPushButton* xbr = nullptr;          // the sub-bank choice
    QLineEdit* cLoteriar = nullptr;      // hidden: its text
    QPushButton* xba = nullptr;          // the agency choice (agency form only)
    QLineEdit* cCodAgencia = nullptr;    // hidden: its text (stays empty on the sub-bank form)
    QRadioButton* rb1 = nullptr;         // "Pendiente"
    QRadioButton* rb2 = nullptr;         // "Cancelado"
    QRadioButton* rb3 = nullptr;         // "Todos"
    QPushButton* BitBtn1 = nullptr;      // "Procesar"
    gvb::ui::Grid* Tabla = nullptr;
    QLabel* xb = nullptr;                // total of the amounts
    QLabel* xn = nullptr;                // total of the balances
    QLabel* xajenos = nullptr;           // the legend of the rows this console may not change (shown when any)
    QPushButton* cmdInsertar = nullptr;   // "Insertar"
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* BitBtn2 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    Kind kind() const { return kind_; }
    const gvb::rep::ReceiverChoice& receiverChoice() const { return *receiver_; }
    const gvb::rep::AgencyChoice* agencyChoice() const { return agency_.get(); }

    // "0" fills the list, "1" prints the same rows.
    void Rellenar(const QString& mode);
    void xbrClick();
    void xbaClick();
    void cmdInsertarClick();
    void TablaCellDblClick(int row);
    void cmdEliminarClick();
    void cmdReporteClick();
    void BitBtn2Click();

    struct PrintTexts {
        QString title;      // "Prestamos Agencias" / "Prestamos Receptor"
        QString bankName;
        QString date;       // the business date, dd/mm/yyyy
        QString user;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);
    // '' when the loan of the row is this console's to change or delete (granted by its bank or a bank
    // below it, to a borrower other than its own bank), else the text that says whose it is; the server
    // refuses the same loans.
    QString notOurs(int row) const;
    void markNotOurs();

protected:
    TfrmPrestamos(QWidget* parent, Kind kind);
    void FormShow() override;

private:
    void clearList();
    TfrmCreaPresta& creationForm() const;   // the agency's or the sub-bank's
    QStringList tree_;                      // the banks of the console's tree, its own included
    Kind kind_;
    std::unique_ptr<gvb::rep::ReceiverChoice> receiver_;
    std::unique_ptr<gvb::rep::AgencyChoice> agency_;
};
extern TfrmPrestamos* frmPrestamos;

class TfrmPrestamos_rece : public TfrmPrestamos {
    Q_OBJECT
public:
    explicit TfrmPrestamos_rece(QWidget* parent = nullptr);
    ~TfrmPrestamos_rece() override;
};
extern TfrmPrestamos_rece* frmPrestamos_rece;
