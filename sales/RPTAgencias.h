#pragma once
// Plays by agency: for one agency, one lottery and one day, the amount played on each number and
// sign (triples, terminals or both), straight to the print "General por Lotería", four numbers to a
// line, with the total. The grid only carries the rows to the print and is not shown.
#include "platform/base/NumberMask.h"
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class Report;
}

class TfrmRPTAgencias : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPTAgencias(QWidget* parent = nullptr);
    ~TfrmRPTAgencias() override;

    QPushButton* xba = nullptr;          // "Cod. Agencia:"
    QLineEdit* cCodagencia = nullptr;    // hidden: "code name", or "Seleccione Agencia..." until chosen
    QComboBox* cLoteria = nullptr;       // "Loteria:" (its items only)
    QLabel* Signo = nullptr;             // "Si"/"No": the clicked lottery has a sign
    QComboBox* Opcion = nullptr;         // "Triples/Terminales:"
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    QStringList signos;                  // beside cLoteria, same order: "SI" or "NO"
    gvb::Decimal m1, m2, m3;             // other numbers, terminals, their sum
    QString XSQL;                        // the agency picker's statement

    // The statement of "Reportes" for an option (empty for a text that is none of the three).
    static QString statement(const TfrmData& d, const QString& option, const QString& table, const QString& lottery,
                             const QString& agency, const QDate& day);
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QString& user, const QDate& issued,
                            const QString& time, const QString& lottery, const QString& agency, const QDate& played,
                            const QString& total, const QString& mask);

    void Rellenar(const QString& mode) override;
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void cLoteriaClick(int index);
    void xbaClick();

protected:
    void FormShow() override;
};

extern TfrmRPTAgencias* frmRPTAgencias;
