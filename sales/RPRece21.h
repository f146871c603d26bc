#pragma once
// ".:: Reporte de Agencias ::.": one level of the sales drill-down below a sub-bank: the figures of
// each sub-bank directly below it (kind "1", code cell green) and of each of its own agencies (kind
// "2") over the opener's range, and "Diferencia", the sub-bank's own commission (`comige`, its row
// in the opener's grid) minus the commissions of its level: the sub-bank's commission margin.
//
// A new window per level, registered with registerForm(frmRPRece21, true). The global report opens
// the first level as the owner of every level:
//
//   gvb::rep::SalesLevelInput in{code, name, from, to, commission, kind};
//   gvb::rep::openLevel<TfrmRPRece21>(this, [&](TfrmRPRece21& f) { f.setInput(in); });
//
// A double click on a sub-bank row opens the next level (same owner), on an agency row its winning
// tickets (TfrmRPRece211, by class name); F2 the hierarchy tree, F4 the balance by months. Every
// statement keeps the user's lotteries only.
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class Report;
}

class TfrmRPRece21 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPRece21(QWidget* parent = nullptr);
    ~TfrmRPRece21() override;

    // Inputs (setInput sets them all).
    QLabel* merata2 = nullptr;       // the sub-bank of this level
    QLabel* nombre = nullptr;        // its name
    QLabel* fechaTexto = nullptr;    // objectName "fecha": dd/mm/yyyy
    QLabel* fecha2Texto = nullptr;   // objectName "fecha2"
    QLabel* comige = nullptr;        // "Comision General : "
    gvb::rep::SalesKind xvm = gvb::rep::SalesKind::All;
    void setInput(const gvb::rep::SalesLevelInput& in);

    QString nivel;                   // the code of this level, from merata2 when shown
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QLabel* difere = nullptr;        // "Diferencia :"
    QLineEdit* pp = nullptr;         // filter on the code
    QLineEdit* pp1 = nullptr;        // filter on the name
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* cmdCerrar = nullptr;
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QAction* ReportexFecha1 = nullptr;   // "Reporte x Fecha"
    QAction* listatodo = nullptr;        // "Listado de Tickets "

    // What the level's statements cover: the range, the level's code (its sub-banks' parent), the
    // bank of its agencies (the same code once shown) and the sales kind.
    struct Selection {
        QDate from, to;
        QString level, bank;
        gvb::rep::SalesKind kind = gvb::rep::SalesKind::All;
    };
    Selection selection() const;
    // The level's statement: its sub-banks, then its agencies, each half grouped by code.
    static QString statement(const TfrmData& d, const Selection& s,
                             const QString& groupBy = QStringLiteral(" group by cod_agencia"));
    // The print by date of one row: a sub-bank's days or an agency's.
    static QString dateStatement(const TfrmData& d, const Selection& s, bool agency, const QString& code);
    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void TablaCellDblClick(int row);
    void TablaKeyDown(int key);
    void ReportexFecha1Click();
    void listatodoClick();
    void cmdReporteClick();
    void BitBtn1Click();

    // The print descriptions, for the preview and the tests; `session` gives the bank, the issue date
    // and time and the user (PrintHeader::of(d, {})).
    static void buildLevelReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask,
                                 const QString& code, const QString& name, const QDate& from, const QDate& to,
                                 const gvb::Decimal& comision);
    static void buildDateReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask,
                                const QString& kindWord, const QString& code, const QString& name, const QDate& from,
                                const QDate& to);

protected:
    void FormShow() override;

private:
    QDate desde_, hasta_;
    gvb::Decimal comige_;
};
extern TfrmRPRece21* frmRPRece21;
