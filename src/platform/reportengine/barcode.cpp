#include "platform/reportengine/barcode.h"

#include <cmath>
#include <zint.h>

namespace reportengine {

namespace {
// Quiet zone on each side, in modules, as the linear symbologies ask.
constexpr int kQuietModules = 10;
} // namespace

Barcode::Barcode(const QString &symbology, const QString &data)
{
    m_symbol = ZBarcode_Create();
    if (!m_symbol) {
        m_error = QStringLiteral("the barcode library is out of memory");
        return;
    }
    m_symbol->symbology = BARCODE_CODE128;
    if (symbology == QLatin1String("ean13"))
        m_symbol->symbology = BARCODE_EANX;
    else if (symbology == QLatin1String("code39"))
        m_symbol->symbology = BARCODE_CODE39;
    else if (symbology == QLatin1String("qr"))
        m_symbol->symbology = BARCODE_QRCODE;
    m_square = m_symbol->symbology == BARCODE_QRCODE;
    m_symbol->show_hrt = 0;
    // A square code carries its quiet zone in its vector; the bars of a
    // linear one are placed by the caller, quiet zones around them.
    m_symbol->whitespace_width = m_square ? 4 : 0;
    m_symbol->whitespace_height = m_square ? 4 : 0;
    const QByteArray utf8 = data.toUtf8();
    const int encoded = ZBarcode_Encode(m_symbol, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                        int(utf8.size()));
    if (encoded >= ZINT_ERROR) {
        m_error = QString::fromLatin1(m_symbol->errtxt);
        return;
    }
    if (ZBarcode_Buffer_Vector(m_symbol, 0) >= ZINT_ERROR || !m_symbol->vector || m_symbol->vector->width <= 0
        || m_symbol->width <= 0) {
        m_error = QString::fromLatin1(m_symbol->errtxt);
        return;
    }
    m_ok = true;
}

Barcode::~Barcode()
{
    if (m_symbol)
        ZBarcode_Delete(m_symbol);
}

int Barcode::modulesWithQuietZones() const { return m_symbol->width + 2 * kQuietModules; }

double Barcode::moduleMm(double itemWidthMm) const
{
    const int modules = modulesWithQuietZones();
    const double dots = std::floor(itemWidthMm / (modules * kBarcodeDotMm));
    return dots >= 1 ? dots * kBarcodeDotMm : itemWidthMm / modules;
}

double Barcode::minimumWidthMm() const { return modulesWithQuietZones() * kBarcodeMinDots * kBarcodeDotMm; }

} // namespace reportengine
