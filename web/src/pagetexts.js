// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that only the web page shows. lupdate reads this file beside the
// window's sources, so that one translation file serves both faces.
const QT_TRANSLATE_NOOP = (context, text) => text;

export const endedText = QT_TRANSLATE_NOOP('WebPage', 'Selvaro ist beendet. Sie können diesen Tab jetzt schließen.');
export const noWasmText = QT_TRANSLATE_NOOP('WebPage', 'Dieser Browser kann Selvaro nicht ausführen: ihm fehlt WebAssembly.');
export const loadFailedText = QT_TRANSLATE_NOOP('WebPage',
    'Selvaro konnte nicht geladen werden: die Datei selvaro_core.wasm fehlt oder ist beschädigt.');
