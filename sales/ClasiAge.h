#pragma once
// ".:: Clasificacion De Agencias ::.": the weekly classification of the agencies of a sub-bank's
// sub-tree for a date, a system, a group and a choice of active or inactive agencies, as the server
// computes it (bl_age_clasifica): each agency's four weeks labelled from "Cero Venta" to "Muy Buenas"
// (the cells coloured by their exact label), its UPG (the weeks' average) and its state. "Procesar"
// lists, "Imprimir" prints the same rows and leaves the grid empty; a change of date, system or radio
// empties the grid. The search boxes filter the first two columns.
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QColor>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::ui {
class CodeCombo;
}

class TfrmClasiAge : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmClasiAge(QWidget* parent = nullptr);
    ~TfrmClasiAge() override;

    gvb::ui::CodeCombo* cGrupo = nullptr;   // "Todos" and the console's groups
    QPushButton* xbr = nullptr;             // "Receptor:"
    QLineEdit* cLoteriar = nullptr;         // hidden: the sub-bank, "code name" (the console's own code first)
    QComboBox* xsistema = nullptr;          // "TODOS", "1.LOTERIAS" and the other systems
    QRadioButton* vm1 = nullptr;            // "Todas"
    QRadioButton* vm2 = nullptr;            // "Activas"
    QRadioButton* vm3 = nullptr;            // "Desactivas"
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QLabel* filas = nullptr;                // the rows listed
    QLineEdit* pp = nullptr;                // search on the sub-bank column
    QLineEdit* pp1 = nullptr;               // search on the code column
    gvb::rep::ReceiverChoice receiver;

    // The background of a week's label; nullopt for a label outside the six (the cell keeps its own).
    static std::optional<QColor> labelColour(const QString& label);

    void Limpiar() override;
    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void bsSkinButton1Click() { Rellenar(gvb::rep::kList); }
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void xbrClick();
    void BitBtn1Click();
    // The print: one line per row as returned, the count of the printed rows in the header;
    // `session` gives the bank, the issue date and time and the user (PrintHeader::of(d, {})).
    static void buildReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& receptor,
                            const QString& grupo, const QDate& fecha, qint64 count);

protected:
    void FormShow() override;

private:
    QString agencias() const;
};
extern TfrmClasiAge* frmClasiAge;
