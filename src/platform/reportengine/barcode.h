// Barcodes as libzint encodes them, and how wide their bars may stand in an
// item so that a scanner reads them: every bar a whole number of printer
// dots, never narrower than two.
#pragma once

#include <QString>

struct zint_symbol;

namespace reportengine {

// One dot of a 300 dpi printer; whole dots of it are whole dots of a 600 dpi
// printer too.
inline constexpr double kBarcodeDotMm = 25.4 / 300;
// The narrowest bar that still scans once printed.
inline constexpr int kBarcodeMinDots = 2;

class Barcode {
public:
    // symbology: code128 (the subsets chosen per run of characters, two
    // digits to a bar pattern where digits run), ean13, code39 or qr.
    Barcode(const QString &symbology, const QString &data);
    ~Barcode();
    Barcode(const Barcode &) = delete;
    Barcode &operator=(const Barcode &) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    bool square() const { return m_square; }
    const zint_symbol *symbol() const { return m_symbol; }

    // The narrowest bar (a module) in mm for an item this wide: as many
    // whole dots as fit with the quiet zones; below one dot only when not
    // even that fits.
    double moduleMm(double itemWidthMm) const;
    // The width the symbol needs with its quiet zones at the narrowest bar
    // that scans.
    double minimumWidthMm() const;

private:
    zint_symbol *m_symbol = nullptr;
    bool m_ok = false;
    bool m_square = false;
    QString m_error;

    int modulesWithQuietZones() const;
};

} // namespace reportengine
