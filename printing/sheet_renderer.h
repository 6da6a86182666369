// Drawing a PersonPrintSheet onto a printer with QPainter: the page layout
// the printer holds when it renders (margins, paper, orientation), the title
// centred above the table on page 1, the table scaled to the printable width
// (heights and font heights alike), rows grown to their wrapped text, pages
// broken between rows and never inside a merged block that fits a page (a
// text taller than that breaks between two of its lines), pictures fitted
// and centred, decoded at no more than 300 dpi.
#pragma once

#include "printing/person_print_sheet.h"

#include <QPageLayout>

class QPrinter;

namespace nexalia::printing {

// The sheet's margins as a page layout's (millimetres) on the printer's paper.
void apply_sheet_margins(const PersonPrintSheet &sheet, QPrinter &printer);

// Draws the sheet; the number of pages drawn (0 when the painter would not open).
int render_sheet(const PersonPrintSheet &sheet, QPrinter &printer);

} // namespace nexalia::printing
