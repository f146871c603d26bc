#pragma once
// ".:: Seleccion de Grupo ::.": ticks any number of groups. The caller sets `trai` to an agency's
// groups text (a leading "/" and each code followed by "/") and reads `gru`: the ticked codes in
// the same form ("" when none is ticked), or the caller's own text after "Cerrar". The groups offered
// are every group at the head office and the console's own at a sub-bank console, where the caller's
// codes of groups it does not offer are kept in the answer, after the ticked ones.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class CheckList;
class Memo;
}

class TfrmSeleGrupo : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeleGrupo(QWidget* parent = nullptr);
    ~TfrmSeleGrupo() override;

    gvb::ui::CheckList* listado = nullptr;   // "code DESCRIPTION" per group
    gvb::ui::Memo* Memo1 = nullptr;          // hidden: the codes, one per item
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* trai = nullptr;                  // hidden: the caller's groups text
    QLabel* gru = nullptr;                   // hidden: the answer
    QString sinada;                          // the caller's text, kept for "Cerrar"

    void cmdAceptarClick();
    void cmdCerrarClick();
    // The codes a groups text names, in order: each code between a "/" and the next one; a text
    // without a leading "/" names none.
    static QStringList codesOf(const QString& groups);

    void reject() override;                  // "Cerrar", Escape: the caller's text back

protected:
    void FormShow() override;
};

extern TfrmSeleGrupo* frmSeleGrupo;
