#pragma once
// "Niveles De Usuarios": the rights editor. One check box per right of the rights string (see
// core/Rights.h); it never touches the database. Its callers (the bank-user and sub-bank-user
// editors) hand the string over in nivelAcceso, say which kind of user it is, show the form and read
// nivelAcceso back: after "Cerrar" it is the string passed in, after "Aceptar" the edited one.
//
//   frmNiveles->nivelAcceso->setText(nivel);
//   frmNiveles->tipo = "B";  frmNiveles->queusuario->setText("UB");   // "R" / "UR" for a sub-bank user
//   frmNiveles->ShowModal();
//   nivel = frmNiveles->nivelAcceso->text();
//
// Which boxes are offered depends on the signed-in console: a sub-bank console and an operator who
// is not a super user get fewer. An operator who is not a super user never grants a right he does
// not hold himself, though he may take it away from the edited user. Rights 24, 89, 90 and 91
// show unchecked to him: a grant the edited user has there is kept, and he adds one only where he
// holds it himself.
#include "platform/Form.h"

#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmNiveles : public TForm {
    Q_OBJECT
public:
    explicit TfrmNiveles(QWidget* parent = nullptr);
    ~TfrmNiveles() override;

    QLineEdit* nivelAcceso = nullptr;   // hidden: the rights string in and out
    QLabel* queusuario = nullptr;      // hidden: "UB" a head-bank user, "UR" a sub-bank user
    QString tipo;                      // "B" or "R"; set by the callers
    QString voy;                       // the string built by "Aceptar"
    QCheckBox* SP = nullptr;           // "SUPER USUARIO", position 99
    QPushButton* cmdAgregar = nullptr; // "Aceptar"
    QPushButton* cmdCerrar = nullptr;  // "Cerrar"

    // The box of a position (named "M<n>"); nullptr for positions without one.
    QCheckBox* M(int position) const;

    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    std::array<QCheckBox*, 101> boxes_{};   // index = position
};

extern TfrmNiveles* frmNiveles;
