#pragma once
// ".:: Analisis Porcentual de Jugada ::.": how one day's sales spread over amount ranges the user
// types in. The upper half counts tickets by their total amount (tickets.monto_total), the lower half
// plays by the amount of each line (historico_ren_tickets.monto); each range gives its count and share
// of the day's count, its amount and share of the day's amount, and its average. The halves share
// only the date. A sub-bank console counts only the agencies of its own sub-tree.
//
// Thresholds are whole amounts typed one after the other, each accepted with Enter and larger than
// the one before (TE1..TE7, JE1..JE7); the seventh fills the last range's bound (TE8, JE8).
#include "platform/Form.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmData;

namespace gvb::ui {
class DatePicker;
class Grid;
}  // namespace gvb::ui

class TfrmAnaJuga : public TForm {
    Q_OBJECT
public:
    explicit TfrmAnaJuga(QWidget* parent = nullptr);
    ~TfrmAnaJuga() override;

    gvb::ui::DatePicker* fecha = nullptr;
    // The ticket half.
    QLineEdit *TE1 = nullptr, *TE2 = nullptr, *TE3 = nullptr, *TE4 = nullptr, *TE5 = nullptr, *TE6 = nullptr,
              *TE7 = nullptr, *TE8 = nullptr;
    QLabel *TL1 = nullptr, *TL2 = nullptr, *TL3 = nullptr, *TL4 = nullptr, *TL5 = nullptr, *TL6 = nullptr;
    QPushButton* TBoton = nullptr;     // "Procesar"
    QPushButton* BitBtn2 = nullptr;    // "Limpiar"
    gvb::ui::Grid* Tabla = nullptr;
    QLabel *xxc = nullptr, *xxm = nullptr;
    // The play half.
    QLineEdit *JE1 = nullptr, *JE2 = nullptr, *JE3 = nullptr, *JE4 = nullptr, *JE5 = nullptr, *JE6 = nullptr,
              *JE7 = nullptr, *JE8 = nullptr;
    QLabel *JL1 = nullptr, *JL2 = nullptr, *JL3 = nullptr, *JL4 = nullptr, *JL5 = nullptr, *JL6 = nullptr;
    QPushButton* TBoton2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    gvb::ui::Grid* Tabla2 = nullptr;
    QLabel *jjc = nullptr, *jjm = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // What a half reads: its table and amount column (constants of the form, never input).
    struct Source {
        QString table;
        QString column;
    };
    static const Source kTickets;
    static const Source kPlays;
    // The ranges' statement for the thresholds' texts (eight, the last the "Mayor a" bound; whole
    // numbers, the first above 0) and the day's totals. `last` is the eighth threshold after the
    // statement: always the last limit used, whatever it read. `scope` is the sub-tree condition or empty.
    static QString rangesStatement(const TfrmData& d, const Source& s, const QDate& day,
                                   const std::array<QString, 8>& thresholds, QString& last, const QString& scope);
    static QString totalsStatement(const TfrmData& d, const Source& s, const QDate& day, const QString& scope);
    // " and esmiag(cod_agencia,<console>)='SI'" on a sub-bank console; empty at the head office.
    static QString scopeCondition(const TfrmData& d);

    void Limpiar();
    void Limpiar2();
    void BitBtn1Click() { Limpiar2(); }   // both "Limpiar" buttons
    void fechaChange();
    void TBotonClick();
    void TBoton2Click();
    void cmdCerrarClick() { Close(); }

protected:
    void FormShow() override;

private:
    struct Half {
        std::array<QLineEdit*, 8> edits{};
        std::array<QLabel*, 6> labels{};
        QPushButton* button = nullptr;
        gvb::ui::Grid* grid = nullptr;
        QLabel* count = nullptr;
        QLabel* amount = nullptr;
        const Source* source = nullptr;
    };
    Half tickets_, plays_;

    QWidget* makeHalf(Half& h, const QString& prefix, const QString& countHeader, const QString& shareHeader,
                      const QString& clearName);
    void clear(Half& h);
    void enter(Half& h, int i);     // Enter in edit i (0 .. 6)
    void analyse(Half& h);
};

extern TfrmAnaJuga* frmAnaJuga;
