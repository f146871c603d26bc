#pragma once
// ".:: Seleccion de Grupo ::.": ticks any number of groups. The caller sets `trai` to an agency's
// groups text (a leading "/" and each code followed by "/") and reads `gru`: the ticked codes in
// the same form ("" when none is ticked), or the caller's own text after "Cerrar". The groups offered
// are every group at the head office and the console's own at a sub-bank console, where the caller's
// codes of groups it does not offer are kept in the answer, after the ticked ones.
#include "core/TickChoice.h"

class TfrmSeleGrupo : public gvb::kit::TickList {
    Q_OBJECT
public:
    explicit TfrmSeleGrupo(QWidget* parent = nullptr);
    ~TfrmSeleGrupo() override;

    // listado: "code DESCRIPTION" per group; trai: the caller's groups text; gru: the answer.
    QString sinada;                          // the caller's text, kept for "Cerrar"

    void cmdAceptarClick() override;
    // The codes a groups text names, in order: each code between a "/" and the next one; a text
    // without a leading "/" names none.
    static QStringList codesOf(const QString& groups);

    void reject() override;                  // "Cerrar", Escape: the caller's text back

protected:
    void FormShow() override;
};

extern TfrmSeleGrupo* frmSeleGrupo;
