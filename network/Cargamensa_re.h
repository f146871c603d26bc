#pragma once
// ".:: Cargar mensajes para Receptores ::.": posts one notice for the sub-banks' consoles (B_mensa),
// to every sub-bank or to the ticked ones. At the head office "Filtrado :" offers "TODOS LOS
// RECEPTORES" and "SELECCION MULTIPLE" (the sub-bank in receptor with its active sub-tree, or every
// active sub-bank); a sub-bank console has no filter and lists at once the code in receptor and the
// active sub-banks below it. After posting it reloads the list TfrmMensajes_re. The shape it shares
// with the messages to agencies is gvb::msgs::PostDialog (network/Mensajeria.h).
#include "network/Mensajeria.h"

class TfrmCargamensa_re : public gvb::msgs::PostDialog {
    Q_OBJECT
public:
    explicit TfrmCargamensa_re(QWidget* parent = nullptr);
    ~TfrmCargamensa_re() override;

    QLineEdit* receptor = nullptr;   // hidden: the sub-bank code set by the caller ("TODOS" for all)

    static inline const QString kAllReceiversText = QStringLiteral("TODOS LOS RECEPTORES");

protected:
    void FormShow() override;
    QString allText() const override { return kAllReceiversText; }
    void fillMultiple() override;
    gvb::Outcome postAll(TfrmData& d, const gvb::msgs::Posting& p) override;
    QString auditAll(const gvb::msgs::Posting& p) const override;
    gvb::Outcome postOne(TfrmData& d, const QString& code, const gvb::msgs::Posting& p) override;
    QString auditOne(const QString& code, const gvb::msgs::Posting& p) const override;
    void posted() override;

private:
    gvb::Outcome post(TfrmData& d, const QString& code, const gvb::msgs::Posting& p);
};

extern TfrmCargamensa_re* frmCargamensa_re;
