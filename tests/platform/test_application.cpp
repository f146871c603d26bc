// The application object speaks Spanish in Qt's own texts: the buttons of a question box.
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(Application, QtsOwnButtonsReadInSpanish) {
    QMessageBox box(QMessageBox::Question, "Salir", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&').toStdString(), "Sí");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&').toStdString(), "No");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&').toStdString(), "Cancelar");
}

}  // namespace
