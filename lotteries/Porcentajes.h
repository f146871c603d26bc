#pragma once
// "...::: Porcentajes - Premios :::...": one agency's commissions, limits and prize values, one row per
// lottery of porcentaje_agencia, with the agency's five averages. The agency editor fills it
// (Rellenar) before showing it. "Modificar" opens TfrmPmodificar on the selected lottery, "Mod. Todas"
// TfrmPorcen_new on a set of lotteries; "Copiar De.." copies another agency's values (porc_age_copiar,
// the audit row once the copy ran); the default rows are asked for (porc_agen_crea) at most once per
// opening. The deletions of one lottery (DelPorAge02) and of all of them (DelPorAge01) are
// written but bound to no control.
#include "core/FormFields.h"
#include "lotteries/ValueList.h"

class QLabel;

class TfrmPorcentajes : public gvb::valores::TValueList, public gvb::forms::ValueEditor {
    Q_OBJECT
public:
    explicit TfrmPorcentajes(QWidget* parent = nullptr);
    ~TfrmPorcentajes() override;

    static gvb::valores::ListSpec listSpec();

    // The averages: "% Promedio Triples: " Label27, "% Promedio Terminales: " Label25, "% Promedio Gan Y
    // Per: " Label28, "Promedio Premios sin Signo: " Label29, "Promedio Premios con Signo: " Label30.
    QLabel* Label25 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QString cp1;   // the last audit text the list built

    // ValueEditor
    void Rellenar(const QString& code) override { TValueList::Rellenar(code); }
    void setCodigo(const QString& code) override;
    void setNombre(const QString& name) override;
    TForm& form() override { return *this; }

    // Prepared, bound to no control: the selected lottery's row, and all of the agency's rows.
    void EliminarLoteria();
    void VaciarLoterias();

protected:
    void openOne(int row) override;
    void openSet() override;
    void afterRows() override;
};

extern TfrmPorcentajes* frmPorcentajes;
