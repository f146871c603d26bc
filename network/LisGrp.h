#pragma once
// "Grupos": the agency groups of the console's own bank with their collection flag ("Cobra" Si/No),
// created and changed through the editor TfrmGrupos and deleted through TfrmGruposE, which names the
// group that takes over the deleted group's agencies (DropGrp does both on the server).
#include "core/ListEditor.h"

class TfrmLisGrp : public gvb::kit::ListForm {
    Q_OBJECT
public:
    explicit TfrmLisGrp(QWidget* parent = nullptr);
    ~TfrmLisGrp() override;

    // Columns, by name: grupo "Grupo", descripcion "Descripción", cobra "Cobra" ("Si" when the
    // group's "cobranza" is "1", else "No"), and a hidden one that is never filled.
    gvb::ui::Grid*& Tabla = Lista;

protected:
    gvb::Outcome read(TfrmData& d) override;
    void fillRow(gvb::Query& q, int row) override;
    void openNew() override;
    void openRow(int row) override;
    std::optional<Deletion> deletion(int row) override;
};

extern TfrmLisGrp* frmLisGrp;
