#pragma once
// Sales against prizes by play type (four, three and two digits) for one operator of the sub-bank
// profitability: its products on the first level (the single instance, opened from
// TfrmAnaRecNew's sales column) and, on a double click of a product, that product's lotteries on a
// second level, a window of its own that drills no further. Both ask bl_analisis_rentabilidad with a
// JSON document bound to the statement's parameter.
#include "reports/ReportForm.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAnaRecNew2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmAnaRecNew2(QWidget* parent = nullptr);
    ~TfrmAnaRecNew2() override;

    inline static const QString kProductos = QStringLiteral("rec_pro_v_p");   // first level
    inline static const QString kLoterias = QStringLiteral("rec_lot_v_p");    // second level

    // Set by the opener before showing.
    QLabel* xfe = nullptr;
    QLabel* xfe2 = nullptr;
    QLabel* xrece = nullptr;    // the sub-bank as the opener holds it ("code name", "Todos ", own code)
    QLabel* xope = nullptr;     // the operator
    QLabel* xpro = nullptr;     // the product, or "Todos"
    QLabel* xorden = nullptr;   // hidden: kProductos or kLoterias
    QLabel* sigue = nullptr;    // hidden: "0" first level, "1" second level
    void setRange(const QDate& desde, const QDate& hasta);

    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QLabel* x1 = nullptr;   // v4
    QLabel* x2 = nullptr;   // p4
    QLabel* x3 = nullptr;   // v3
    QLabel* x4 = nullptr;   // p3
    QLabel* x5 = nullptr;   // v2
    QLabel* x6 = nullptr;   // p2
    QLineEdit* pp = nullptr;
    QLineEdit* pp1 = nullptr;

    // The document sent: rec, f1, f2, tiprep, operadora, producto, ban, usu, tok, in this order,
    // every value a JSON string written by the JSON writer.
    QString documento() const;
    void Rellenar(const QString& mode) override;
    void TablaCellDblClick(int col, int row);
    void BitBtn1Click();

protected:
    void FormShow() override;

private:
    QDate desde_, hasta_;
};
extern TfrmAnaRecNew2* frmAnaRecNew2;
