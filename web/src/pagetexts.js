// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that only the web page shows. lupdate reads this file beside the
// window's sources, so that one translation file serves both faces; it reads
// plain scripts, not modules, hence the CommonJS form, which the bundler
// takes as it is.
var QT_TRANSLATE_NOOP = function (context, text) {
    return text;
};

module.exports = {
    endedText: QT_TRANSLATE_NOOP('WebPage', 'Selvaro ist beendet. Sie können diesen Tab jetzt schließen.'),
    noWasmText: QT_TRANSLATE_NOOP('WebPage', 'Dieser Browser kann Selvaro nicht ausführen: ihm fehlt WebAssembly.'),
    closeText: QT_TRANSLATE_NOOP('WebPage', 'Schließen'),
    savePngText: QT_TRANSLATE_NOOP('WebPage', 'Als PNG-Bild'),
    saveSvgText: QT_TRANSLATE_NOOP('WebPage', 'Als SVG-Grafik'),
    cancelText: QT_TRANSLATE_NOOP('WebPage', 'Abbrechen'),
    loadFailedText: QT_TRANSLATE_NOOP('WebPage',
        'Selvaro konnte nicht geladen werden: die Datei selvaro_core.wasm fehlt oder ist beschädigt.'),
};
