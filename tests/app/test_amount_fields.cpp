// Every amount field of every form the console opens is an AmountBox read by the one amount rule:
// the same texts give the same answer in every form, and it is the server's answer for the field's
// name and column. A plain edit that takes a decimal point or a comma is an amount read some other
// way, and is caught.
#include "app/Forms.h"
#include "platform/AmountBox.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"
#include "tests/support/CoreFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace gvb::test {
namespace {

class AmountFields : public CoreDb {
protected:
    void SetUp() override {
        CoreDb::SetUp();
        registry().clear();
        registerAllForms();
    }
    void TearDown() override {
        registry().clear();
        CoreDb::TearDown();
    }
    static ui::FormRegistry& registry() { return ui::FormRegistry::instance(); }

    // Every form of the catalogue, made once.
    std::vector<std::pair<QString, TForm*>> forms() {
        std::vector<std::pair<QString, TForm*>> all;
        for (const QString& name : registry().registered())
            if (registry().openable(name))
                if (auto* f = qobject_cast<TForm*>(registry().get(name))) all.emplace_back(name, f);
        return all;
    }

    // What the server answers for a text in a field: its refusal, or the plain number it reads.
    std::string serverAnswer(const ui::AmountBox& box, const std::string& text) {
        const amount::Rule& r = box.rule();
        const std::string refusal =
            scalar("SELECT b_importe_mensaje(" + q(box.field().toStdString()) + "," + q(text) + "," +
                   std::to_string(r.integers) + "," + std::to_string(r.places) + "," + (r.sign ? "1" : "0") + ")");
        return refusal.empty() ? scalar("SELECT b_importe_texto(" + q(text) + ")") : refusal;
    }
    static std::string consoleAnswer(const ui::AmountBox& box) {
        const QString refusal = box.refusal();
        return (refusal.isEmpty() ? box.amountText() : refusal).toStdString();
    }
};

TEST_F(AmountFields, EveryAmountFieldReadsEveryTextAsTheServerDoes) {
    const char* texts[] = {"1,500", "1.500", "1,500.25", "abc", "12.345678", ""};
    std::set<QString> seen;                               // "TfrmX.Monto"
    std::map<std::string, std::string> money;             // text -> the answer of every plain money field
    for (const auto& [name, form] : forms()) {
        for (ui::AmountBox* box : form->findChildren<ui::AmountBox*>()) {
            seen.insert(name + u'.' + box->objectName());
            for (const char* text : texts) {
                SCOPED_TRACE(name.toStdString() + "." + box->objectName().toStdString() + " \"" + text + "\"");
                box->setText(QString::fromUtf8(text));
                const std::string answer = consoleAnswer(*box);
                EXPECT_EQ(answer, serverAnswer(*box, text));
                // One rule: fields of the same column and caption answer alike in every form.
                const amount::Rule& r = box->rule();
                if (box->field() == QStringLiteral("Monto") && r.integers == 12 && r.places == 2 && !r.sign) {
                    auto [it, first] = money.emplace(text, answer);
                    if (!first) {
                        EXPECT_EQ(answer, it->second);
                    }
                }
            }
            box->clear();
        }
    }
    EXPECT_EQ(money["1,500"], "1500");
    EXPECT_EQ(money["1.500"], "1.5");
    EXPECT_EQ(money["1,500.25"], "1500.25");
    // The amounts the staff type every day are among them.
    for (const char* field :
         {"TfrmCreaPresta.Monto", "TfrmCreaPresta.Abono", "Tfrmcreapresta_re.Monto", "TfrmAgrCargo.Monto",
          "TfrmCargosvar.xmoto", "TfrmCargosvar_rece.xmoto", "TfrmCargopago3.xmoto", "Tfrmcargopago3_rece.xmoto",
          "Tfrmmetagasto.importe", "TfrmAtopeGrupo.tri_dis"})
        EXPECT_TRUE(seen.count(QString::fromLatin1(field))) << field;
}

TEST_F(AmountFields, TypedKeysNeverTurnIntoDigits) {
    // What a user types goes in as typed, or not at all: a letter never enters "0", a comma is kept.
    for (const auto& [name, form] : forms()) {
        for (ui::AmountBox* box : form->findChildren<ui::AmountBox*>()) {
            if (box->isReadOnly() || !box->isEnabledTo(form)) continue;   // a value shown, not typed
            SCOPED_TRACE(name.toStdString() + "." + box->objectName().toStdString());
            box->clear();
            QTest::keyClicks(box, "abc");
            EXPECT_EQ(box->text(), "");
            QTest::keyClicks(box, "1,500");
            EXPECT_EQ(box->text(), "1,500");
            if (box->refusal().isEmpty()) {
                EXPECT_EQ(box->amountText(), "1500");
            }
            box->clear();
        }
    }
}

TEST_F(AmountFields, AMinusTypedIsRefusedByTheRuleWhereTheFieldTakesNoSign) {
    // "-5" typed into a field without a sign is the rule's refusal, never 5 stored with a success.
    int unsigned_ = 0;
    for (const auto& [name, form] : forms()) {
        for (ui::AmountBox* box : form->findChildren<ui::AmountBox*>()) {
            if (box->isReadOnly() || !box->isEnabledTo(form)) continue;
            SCOPED_TRACE(name.toStdString() + "." + box->objectName().toStdString());
            box->clear();
            QTest::keyClicks(box, "-5");
            EXPECT_EQ(box->text(), "-5");
            if (box->rule().sign) {
                EXPECT_EQ(box->refusal(), "");
            } else {
                ++unsigned_;
                EXPECT_EQ(box->refusal(), box->field() + QStringLiteral(" no puede ser negativo"));
                ui::DialogRecorder shown;
                EXPECT_FALSE(box->take(Decimal()));
                EXPECT_FALSE(box->takeNonZero(QStringLiteral("Monto Incorrecto")));
                EXPECT_EQ(shown.texts(), QStringList(2, box->field() + QStringLiteral(" no puede ser negativo")));
            }
            box->clear();
        }
    }
    EXPECT_GT(unsigned_, 10);
}

TEST_F(AmountFields, NoPlainEditTakesAnAmount) {
    // Edits that take a point but hold no amount: a played number, the other systems' percentages, and
    // the lotteries' values (percentages and prize factors, "=" keeps the stored one).
    const QStringList noAmount = {"TfrmRPTNumeros2.cNumero", "TfrmPmodificar.A", "TfrmPorcen_new.A"};
    const QStringList percentages = {"p", "pq", "pg"};
    QStringList plain;
    for (const auto& [name, form] : forms())
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            if (qobject_cast<ui::AmountBox*>(e) || noAmount.contains(name + u'.' + e->objectName())) continue;
            if (name.startsWith(QStringLiteral("TfrmPorsis")) && percentages.contains(e->objectName())) continue;
            const ui::KeyFilter* k = ui::KeyFilter::of(e);
            if (k && (k->accepts(u'.') || k->accepts(u','))) plain << name + u'.' + e->objectName();
        }
    EXPECT_TRUE(plain.isEmpty()) << plain.join(u' ').toStdString();
}

}  // namespace
}  // namespace gvb::test
