#pragma once
// How a played or winning number shows in a grid: the number and the sign (or animal) texts of a
// ticket line, from the lottery's kind letter `sorte` (sig_lot) and the first character of `numero`.
//
//   kind 'N', 'S', 'P'                       numero            signo
//   kind 'N', 'S', 'P', numero "B..."        "Bolet."          numero
//   animal lottery playing the zero as Z0    the parts of valida2(numero, sorte) around its "*"
//   animal, numero "T..." or "C..."          "Pleta"           armopleta(numero)   (*12*13*)
//   animal 'F' (two animals)                 cambio_nro(numero) valida5(numero)
//   animal 'F', one animal (two digits)      cambio_nro(numero) the animal's name (before the row's "*")
//   any other animal lottery                 cambio_nro(numero) the animal's name
//   animal, numero "B..."                    ""                ""
//
// Multi-number plays ("T", "C") and "B" lines show as above whatever the lottery's zero flag, so a
// line that is not an animal number never reaches the animal look-ups.
#include <QString>

class TfrmData;

namespace gvb::rep {

struct PlayedNumber {
    QString numero;
    QString signo;
    friend bool operator==(const PlayedNumber&, const PlayedNumber&) = default;
};

// A grid's fill shows no box per line: a number whose animal the lottery does not have shows with
// "?" for its animal and counts in `unknownAnimals` (when given), for one notice after the fill.
PlayedNumber showPlayed(const TfrmData& d, const QString& sorte, const QString& numero, const QString& signo,
                        int* unknownAnimals = nullptr);
// The one notice after a fill that met `count` lines with an unknown animal (none for 0). A form
// that refreshes itself passes Notice::Replacing: the notice does not wait nor take the focus, and
// the next refresh's notice replaces it (ShowNotice).
enum class Notice { Box, Replacing };
void tellUnknownAnimals(int count, Notice how = Notice::Box);

}  // namespace gvb::rep
