#pragma once
// "..:: Cargar Mensajes ::..": posts one message for the agencies' terminals (Bmensa), to every
// agency or to the ticked agencies of the sub-bank the list chose (elreso, "TODOS " for all). The
// type combo keeps its last choice between showings. The shape it shares with the notices to
// sub-banks is gvb::msgs::PostDialog (network/Mensajeria.h).
#include "network/Mensajeria.h"

class TfrmCargamensa : public gvb::msgs::PostDialog {
    Q_OBJECT
public:
    explicit TfrmCargamensa(QWidget* parent = nullptr);
    ~TfrmCargamensa() override;

    QLabel* elreso = nullptr;   // beside "Receptor:": the list's cLoteriar, set by the caller

    static inline const QString kAllAgenciesText = QStringLiteral("TODAS LAS AGENCIAS");

protected:
    void FormShow() override;
    QString allText() const override { return kAllAgenciesText; }
    void fillMultiple() override;
    gvb::Outcome postAll(TfrmData& d, const gvb::msgs::Posting& p) override;
    QString auditAll(const gvb::msgs::Posting& p) const override;
    gvb::Outcome postOne(TfrmData& d, const QString& code, const gvb::msgs::Posting& p) override;
    QString auditOne(const QString& code, const gvb::msgs::Posting& p) const override;

private:
    // The sub-bank argument: "TT" when elreso means every sub-bank, else its code.
    QString receiver() const;
    bool allReceivers() const;
    gvb::Outcome post(TfrmData& d, const QString& agency, const gvb::msgs::Posting& p);
};

extern TfrmCargamensa* frmCargamensa;
