#pragma once
// The agency profitability's lower levels. TfrmAnaAgeNew2: one agency's figures per product over the
// first level's range and filters (kind "agedetalle"); a double click on a product opens
// TfrmAnaAgeNew3: the winning plays of that agency and product (kind "agepremio"), whose rows open
// the ticket detail (prizes' TfrmRPRece2111, reached through the form registry) without its
// annulment. Both are single instances rebuilt from their inputs at every showing.
#include "reports/ReportForm.h"

#include <QDate>

class QLabel;
class QPushButton;

// What both levels take from the level above: the agency (`xcod`, and "code name" shown in
// `xcod_agencia`), the range (setRange: the dates, shown as dd/mm/yyyy in xfecha1 and xfecha2) and
// the product (`xprodu`).
class TAnaAgeNivel : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TAnaAgeNivel(QWidget* parent = nullptr);

    QLabel* xcod = nullptr;           // hidden: the agency code
    QLabel* xprodu = nullptr;         // hidden: the product, or "Todos"
    QLabel* xcod_agencia = nullptr;   // "Agencia:" its code, a blank and its name
    QLabel* xfecha1 = nullptr;        // "Desde :"
    QLabel* xfecha2 = nullptr;        // "Hasta :"
    QPushButton* BitBtn1 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    void setRange(const QDate& desde, const QDate& hasta);
    const QDate& desde() const { return desde_; }
    const QDate& hasta() const { return hasta_; }

    // The document of the level's kind.
    virtual QString documento() const = 0;
    void Rellenar(const QString& mode) override;
    virtual void TablaCellDblClick(int col, int row) = 0;
    void BitBtn1Click();

protected:
    void FormShow() override { Rellenar(gvb::rep::kList); }
    // Lays out the inputs, the grid, the totals under it and the buttons.
    void layOut(const std::vector<QLabel*>& totalLabels);
    virtual void fillRow(gvb::Query& q, int row) = 0;
    virtual QString exportTitle() const = 0;

private:
    QDate desde_, hasta_;
};

class TfrmAnaAgeNew2 : public TAnaAgeNivel {
    Q_OBJECT
public:
    explicit TfrmAnaAgeNew2(QWidget* parent = nullptr);
    ~TfrmAnaAgeNew2() override;

    // Hidden: the first level's texts.
    QLabel* xgrupo = nullptr;
    QLabel* xope = nullptr;
    QLabel* xlimite = nullptr;
    QLabel* xorden = nullptr;
    QLabel* x1 = nullptr;   // sales
    QLabel* x2 = nullptr;   // commission
    QLabel* x3 = nullptr;   // prizes
    QLabel* x4 = nullptr;   // profit

    QString documento() const override;
    void TablaCellDblClick(int col, int row) override;

protected:
    void fillRow(gvb::Query& q, int row) override;
    QString exportTitle() const override { return QStringLiteral("Rentabilidad x Agencia-Producto "); }
};
extern TfrmAnaAgeNew2* frmAnaAgeNew2;

class TfrmAnaAgeNew3 : public TAnaAgeNivel {
    Q_OBJECT
public:
    explicit TfrmAnaAgeNew3(QWidget* parent = nullptr);
    ~TfrmAnaAgeNew3() override;

    QLabel* x1 = nullptr;   // played
    QLabel* x2 = nullptr;   // prizes

    QString documento() const override;
    void TablaCellDblClick(int col, int row) override;

protected:
    void fillRow(gvb::Query& q, int row) override;
    QString exportTitle() const override { return QStringLiteral("Rentabilidad x Agencia-Premios "); }
};
extern TfrmAnaAgeNew3* frmAnaAgeNew3;
