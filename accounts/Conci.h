#pragma once
// The conciliation drills by movement type (accounts/Conciliation.h): each form below is one level of
// one drill, described in Conci.cpp by its table, grouping, captions and print texts.
//
//   "Conci Cargos Varios AGE."   TfrmConci_age     > TfrmConci_age2  > TfrmConci_ageXXI
//   "Conci Pagos Envios AGE"     TfrmConci_age3    > TfrmConci_age4  > TfrmConci_ageXXII
//   "Conci Cargos Varios RECE."  TfrmConci_rece    > TfrmConci_rece2 > TfrmConci_receXXI
//   "Conci Pagos Envios RECE"    TfrmConci_rece3   > TfrmConci_rece4
#include "accounts/Conciliation.h"

class QLabel;
class QPushButton;

// Various charges of agencies by concept: level 1.
class TfrmConci_age : public gvb::acc::conci::ByType {
    Q_OBJECT
public:
    explicit TfrmConci_age(QWidget* parent = nullptr);
    ~TfrmConci_age() override;
};
extern TfrmConci_age* frmConci_age;

// The agencies with charges of one concept: level 2.
class TfrmConci_age2 : public gvb::acc::conci::ByCode {
    Q_OBJECT
public:
    explicit TfrmConci_age2(QWidget* parent = nullptr);
    ~TfrmConci_age2() override;
};
extern TfrmConci_age2* frmConci_age2;

// One agency's charges of one concept: level 3.
class TfrmConci_ageXXI : public gvb::acc::conci::Movements {
    Q_OBJECT
public:
    explicit TfrmConci_ageXXI(QWidget* parent = nullptr);
    ~TfrmConci_ageXXI() override;
};
extern TfrmConci_ageXXI* frmConci_ageXXI;

// Payments and sends of agencies by payment type: level 1.
class TfrmConci_age3 : public gvb::acc::conci::ByType {
    Q_OBJECT
public:
    explicit TfrmConci_age3(QWidget* parent = nullptr);
    ~TfrmConci_age3() override;
};
extern TfrmConci_age3* frmConci_age3;

// The agencies with payments of one type: level 2.
class TfrmConci_age4 : public gvb::acc::conci::ByCode {
    Q_OBJECT
public:
    explicit TfrmConci_age4(QWidget* parent = nullptr);
    ~TfrmConci_age4() override;
};
extern TfrmConci_age4* frmConci_age4;

// One agency's payments of one type, with account and document: level 3.
class TfrmConci_ageXXII : public gvb::acc::conci::Movements {
    Q_OBJECT
public:
    explicit TfrmConci_ageXXII(QWidget* parent = nullptr);
    ~TfrmConci_ageXXII() override;
};
extern TfrmConci_ageXXII* frmConci_ageXXII;

// Various charges of sub-banks by concept: level 1.
class TfrmConci_rece : public gvb::acc::conci::ByType {
    Q_OBJECT
public:
    explicit TfrmConci_rece(QWidget* parent = nullptr);
    ~TfrmConci_rece() override;
};
extern TfrmConci_rece* frmConci_rece;

// The sub-banks with charges of one concept: level 2.
class TfrmConci_rece2 : public gvb::acc::conci::ByCode {
    Q_OBJECT
public:
    explicit TfrmConci_rece2(QWidget* parent = nullptr);
    ~TfrmConci_rece2() override;
};
extern TfrmConci_rece2* frmConci_rece2;

// One sub-bank's charges of one concept: level 3.
class TfrmConci_receXXI : public gvb::acc::conci::Movements {
    Q_OBJECT
public:
    explicit TfrmConci_receXXI(QWidget* parent = nullptr);
    ~TfrmConci_receXXI() override;
};
extern TfrmConci_receXXI* frmConci_receXXI;

// Payments and sends of first-level sub-banks by bank account: level 1.
class TfrmConci_rece3 : public gvb::acc::conci::ByType {
    Q_OBJECT
public:
    explicit TfrmConci_rece3(QWidget* parent = nullptr);
    ~TfrmConci_rece3() override;
};
extern TfrmConci_rece3* frmConci_rece3;

// The movements of one first-level sub-bank on one bank account in a period: grid, total, print and
// export. Opened by TfrmConci_rece3 with the sub-bank, the dates, the account and its name.
class TfrmConci_rece4 : public gvb::acc::conci::DrillLevel {
    Q_OBJECT
public:
    explicit TfrmConci_rece4(QWidget* parent = nullptr);
    ~TfrmConci_rece4() override;

    QLabel* receptor = nullptr;   // the sub-bank, "code  name"
    QLabel* desde = nullptr;      // from
    QLabel* hasta = nullptr;      // to
    QLabel* xcuenta = nullptr;   // hidden: the account id
    QLabel* cuentaNombre = nullptr;   // the account's name
    QLabel* xb = nullptr;        // total
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* cmdCerrar = nullptr;

    void Rellenar(const QString& mode) override;
    void BitBtn1Click();
    // The print's columns (its header: "Receptor:" and "Moneda:"), the movement's date and sub-bank first.
    static std::vector<gvb::acc::conci::PrintColumn> printColumns();
    // The movements of the first-level sub-bank on the account (the input's kind) in the period.
    static QString statement(const TfrmData& d, const gvb::acc::conci::DrillInput& in);

protected:
    void FormShow() override;
};
extern TfrmConci_rece4* frmConci_rece4;
