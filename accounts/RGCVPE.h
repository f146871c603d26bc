#pragma once
// The general report of the payments, sends and various charges one bank code entered over a range
// of days, of agencies (TfrmRGCVPE_A) or of sub-banks (TfrmRGCVPE_R): one grid of both kinds with
// their total, the range on the entry date or on the business day, a search of the descriptions, the
// print of the last statement run and the export. The agencies' report filters by group, the
// sub-banks' by level in the tree and fills as it opens.
#include "reports/ReportForm.h"

#include <QDate>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::ui {
class CodeCombo;
}
namespace gvb::report {
class Report;
}

class TfrmRGCVPE : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    enum class Kind { Agencies, SubBanks };
    TfrmRGCVPE(QWidget* parent, Kind kind);

    QPushButton* xbr = nullptr;           // the bank code that entered the movements
    QLineEdit* cLoteriar = nullptr;       // hidden: its text ("CODE " or "CODE name")
    gvb::ui::CodeCombo* cGrupo = nullptr; // agencies: "Todos" or a group
    QComboBox* xnivel = nullptr;          // sub-banks: "Todos", "1" ... "9"
    QComboBox* cUsuario = nullptr;        // "Todos" or a user of the console's bank
    QRadioButton* rb1 = nullptr;          // "TODOS"
    QRadioButton* rb2 = nullptr;          // "PAGOS / ENVIOS"
    QRadioButton* rb3 = nullptr;          // "CARGOS VARIOS"
    QRadioButton* rf1 = nullptr;          // "FECHA CARGO": the range on the entry date
    QRadioButton* rf2 = nullptr;          // "FECHA": the range on the business day
    QLineEdit* textoBuscado = nullptr;    // the search text of "Buscar"
    QLabel* xn = nullptr;                 // "Total  :"
    QPushButton* cmdProcesar = nullptr;
    QPushButton* busco = nullptr;         // "Buscar"
    QPushButton* muestro = nullptr;       // "Todos"
    QPushButton* cmdReporte = nullptr;    // "Imprimir"
    QPushButton* BitBtn1 = nullptr;       // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QString SQL;                          // the statement of the last "Procesar" or "Buscar"
    struct RunChoices {                   // ... and the choices it was built from, for the print's header
        QDate from, to;
        QString receiver, group;
    } lastRun;
    QString XSQL;                         // the sub-bank picker's statement

    Kind kind() const { return kind_; }
    void Rellenar(const QString& mode) override;   // "Procesar": the search text emptied first
    void buscoClick();
    void muestroClick();
    void xbrClick();
    void cmdReporteClick();
    void BitBtn1Click();

    // What the statement lists: the movements (both, payments and sends, or charges) one bank code
    // entered over a range of entry dates or of business days, of a group of agencies or a level of
    // sub-banks, of one user, whose description holds a text.
    enum class Movements { Both, Payments, Charges };
    struct Filter {
        Kind kind = Kind::Agencies;
        Movements movements = Movements::Both;
        QDate from, to;
        bool businessDay = false;   // the range on the business day, not on the entry date
        QString bank;               // the code that entered them
        QString group, level;       // empty or "Todos": any
        QString user;               // "Todos": any
        std::optional<QString> search;
    };
    // The choices on screen; `search` takes the search text.
    Filter filter(bool search) const;
    static QString statement(const TfrmData& d, const Filter& f);

    struct PrintTexts {
        QString title, bankName, time, receiver, group, user;
        QDate issued, from, to;
        bool withGroup = true;
        QString mask;                     // the money mask (formato)
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);
    static QString printTitle(Kind kind);

protected:
    void FormShow() override;

private:
    void run(bool search);
    static QString movements(const TfrmData& d, const Filter& f, bool payments);
    Kind kind_;
};

class TfrmRGCVPE_A : public TfrmRGCVPE {
    Q_OBJECT
public:
    explicit TfrmRGCVPE_A(QWidget* parent = nullptr);
    ~TfrmRGCVPE_A() override;
};

class TfrmRGCVPE_R : public TfrmRGCVPE {
    Q_OBJECT
public:
    explicit TfrmRGCVPE_R(QWidget* parent = nullptr);
    ~TfrmRGCVPE_R() override;
};

extern TfrmRGCVPE_A* frmRGCVPE_A;
extern TfrmRGCVPE_R* frmRGCVPE_R;
