#pragma once
// "...::: Porcentajes - Premios Receptores:::...": one sub-bank's percentages, limits and prize values,
// one row per lottery of porcentaje_receptor, the state last. The sub-bank editor sets lapre (the
// premia mode), Codigo, Nombre and xtopepa and shows it; showing selects "Todas" and fills for Codigo.
// The values the premia mode does not use are hidden, then the limits by xtopepa "SI". "Modificar" (or
// a double click, with the same right) opens TfrmPmodificar2, "Mod. Todas" TfrmPorce_new2; a fill with
// "Todas" that finds no rows asks for the default rows (porc_rec_crea) once. "Copiar De.." copies from
// a sub-bank below the console's (esmirec) with porc_rec_copiar, run once and never again, and records
// its audit after the copy. The deletions (DelPor02, DelPor01) are written but bound to no control.
#include "core/FormFields.h"
#include "lotteries/ValueList.h"

class TfrmPorcentajes2 : public gvb::valores::TValueList, public gvb::forms::ValueEditor {
    Q_OBJECT
public:
    explicit TfrmPorcentajes2(QWidget* parent = nullptr);
    ~TfrmPorcentajes2() override;

    static gvb::valores::ListSpec listSpec();

    // ValueEditor
    void Rellenar(const QString& code) override { TValueList::Rellenar(code); }
    void setCodigo(const QString& code) override;
    void setNombre(const QString& name) override;
    TForm& form() override { return *this; }

    // Prepared, bound to no control: the selected lottery's row, and all of the sub-bank's rows.
    void EliminarLoteria();
    void VaciarLoterias();

protected:
    void openOne(int row) override;
    void openSet() override;
};

extern TfrmPorcentajes2* frmPorcentajes2;
