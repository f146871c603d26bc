#pragma once
// "Auditoria": the audit trail of a period, of every bank or of one sub-bank with its sub-tree, and a
// search over user and operation of the chosen sub-bank's own records.
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QString>

class QLineEdit;
class QPushButton;

class Tfrmauditor : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit Tfrmauditor(QWidget* parent = nullptr);
    ~Tfrmauditor() override;

    QPushButton* xbr = nullptr;
    QLineEdit* cLotia = nullptr;             // hidden: "Todos ", or "code name"
    QPushButton* cmdProcesar = nullptr;      // "Procesar"
    QLineEdit* textoBuscado = nullptr;       // the search text
    QPushButton* busco = nullptr;            // "Buscar"
    QPushButton* muestro = nullptr;          // "Todos"
    QPushButton* cmdCerrar = nullptr;

    QString fec1, fec2;                      // the period as 'yyyy-mm-dd', rebuilt before every statement
    gvb::rep::ReceiverChoice receiver;

    void Rellenar(const QString& mode) override;
    void fechaChange();
    void cLotiaChange();
    void buscoClick();
    void muestroClick();
    void xbrClick();

    // The listing's statement: the period, and a sub-bank's whole sub-tree unless every bank is chosen.
    QString listStatement(const TfrmData& d) const;
    // The search's: the period, the sub-bank's own records, user and operation containing `text`
    // (its "%" and "_" act as wildcards).
    QString searchStatement(const TfrmData& d, const QString& text) const;

protected:
    void FormShow() override;

private:
    void fill(const QString& statement);
    void setPeriod();
};
extern Tfrmauditor* frmauditor;
