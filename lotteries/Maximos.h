#pragma once
// "...::: Maximos - Premios :::...": one sub-bank's maxima, one row per lottery of maximos_receptor,
// the owner column shown, no state and nothing hidden. The sub-bank editor sets lapre, Codigo and
// Nombre and shows it; showing selects "Todas" and fills for Codigo (porc_max_crea once when a fill
// with "Todas" finds no rows). "Modificar" (or a double click, with the same right) opens
// TfrmMmodificar, "Mod. Todas" TfrmPorce_new3. "Copiar De.." copies with porc_max_copiar from a
// sub-bank below the console's (esmirec, not at the head office) and records its audit after the copy.
// The hidden "Agregar", "Eliminar" (DelMax02) and "Vaciar" (DelMax01) have their actions.
#include "core/FormFields.h"
#include "lotteries/ValueList.h"

class TfrmMaximos : public gvb::valores::TValueList, public gvb::forms::ValueEditor {
    Q_OBJECT
public:
    explicit TfrmMaximos(QWidget* parent = nullptr);
    ~TfrmMaximos() override;

    static gvb::valores::ListSpec listSpec();

    QPushButton* cmdEliminar = nullptr;   // hidden, as cmdAgregar and cmdVaciar

    // ValueEditor
    void Rellenar(const QString& code) override { TValueList::Rellenar(code); }
    void setCodigo(const QString& code) override;
    void setNombre(const QString& name) override;
    TForm& form() override { return *this; }

    void cmdAgregarClick();
    void cmdEliminarClick();
    void cmdVaciarClick();

protected:
    void openOne(int row) override;
    void openSet() override;
};

extern TfrmMaximos* frmMaximos;
