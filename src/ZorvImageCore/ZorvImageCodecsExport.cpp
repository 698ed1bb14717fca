// The module's entry point: the table of its decoders.

#include "HeifDecoder.h"
#include "PdfAndSvgDecoder.h"
#include "WebPDecoder.h"
#include "ZorvImageCodecModule.h"

// Builds the decoder table once, on the first call, and returns a pointer to that static object,
// so the caller must not free it; the version comes from the struct's default.
extern "C" __attribute__((visibility("default"))) const ZorvImageCodecTable* zorv_image_codecs()
{
    static const ZorvImageCodecTable table = [] {
        ZorvImageCodecTable t;
        t.probeHeif = &HeifDecoder::probe;
        t.probeWebP = &WebPDecoder::probe;
        t.probePDF = &PdfAndSvgDecoder::probePDF;
        t.renderSVG = &PdfAndSvgDecoder::renderSVG;
        return t;
    }();
    return &table;
}
