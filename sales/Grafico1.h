#pragma once
// ".:: Grafico de Relacion Hora/Premio x Loterias ::.": for two choices of date and lottery, the
// winning tickets with their hour of sale and prize, and a chart of prize (in thousands) against the
// hour. A double click opens the ticket; a key opens the tree of the row's agency. On a sub-bank
// console only the agencies of its sub-tree count.
#include "platform/Form.h"
#include "platform/base/NumberMask.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace gvb::ui {
class Chart;
class ChartSeries;
class DatePicker;
class Grid;
}  // namespace gvb::ui

class TfrmGrafico1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmGrafico1(QWidget* parent = nullptr);
    ~TfrmGrafico1() override;

    gvb::ui::DatePicker* fecha1 = nullptr;
    QComboBox* cLoteriaa1 = nullptr;
    gvb::ui::DatePicker* fecha2 = nullptr;
    QComboBox* cLoteriaa2 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdCerrar = nullptr;
    QLabel* l1 = nullptr;                   // the lotteries of the last "Procesar"
    QLabel* l2 = nullptr;
    gvb::ui::Grid* tabla1 = nullptr;
    gvb::ui::Grid* tabla2 = nullptr;
    gvb::ui::Chart* grafico1 = nullptr;

    gvb::ui::ChartSeries& Series1();
    gvb::ui::ChartSeries& Series2();

    void bsSkinButton1Click();
    void tabla1CellDblClick(int row);
    void tabla2CellDblClick(int row);
    void tabla1KeyDown();
    void tabla2KeyDown();

    // The statement of one choice: the winning tickets of the lottery on the day, one row per ticket,
    // in order of the hour of sale.
    static QString statement(const TfrmData& d, const QDate& day, const QString& lottery);
    // The point of a ticket sold at `hora` ("hh:mm:ss") with `prize`: nothing at or before 08:00:00
    // or for a prize of 1000 or less; else x = hours + minutes as hundredths, y = prize / 1000.
    static bool point(const QString& hora, const gvb::Decimal& prize, double& x, double& y);

protected:
    void FormShow() override;

private:
    void Rellenar();
    // Fills one choice; false when it gave no row (after saying so) or failed.
    bool processChoice(const QDate& day, const QString& lottery, gvb::ui::Grid& grid, gvb::ui::ChartSeries& series);
    void openTicket(gvb::ui::Grid& grid, const QDate& day, int row);
    void openTree(gvb::ui::Grid& grid);
};
extern TfrmGrafico1* frmGrafico1;
