#pragma once
// ".:: Cuadro General de Rifas ::.": the raffles of rifa_desc, texts in capitals. "Insertar" opens
// TfrmRifaCarga to load a new one and lists them again afterwards. No menu entry opens this form.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmRifaGene : public TForm {
    Q_OBJECT
public:
    explicit TfrmRifaGene(QWidget* parent = nullptr);
    ~TfrmRifaGene() override;

    // Columns, by name: desc "Rifa", fecha1 "Fecha Inicio", fecha2 "Fecha Fin", signo "Signo",
    // nro_boletos "Nro Boletos", valor "Valor", apartar "Aparta con", estado "Estado", tipo "Tipo",
    // detalle "Detalle", and the hidden id.
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdInsertar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdInsertarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmRifaGene* frmRifaGene;
