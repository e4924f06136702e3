// SPDX-License-Identifier: GPL-3.0-or-later
// What the build makes for the page: the core's module, the sprites and
// links drawn by the desktop's own painters, and the English texts of the
// desktop's translation file.
declare module 'selvaro-core' {
    const createSelvaroCore: (options: { wasmBinary?: Uint8Array }) => Promise<unknown>;
    export default createSelvaroCore;
}

declare module 'selvaro-assets' {
    // The pictures of ratios 1 and 2 by ratio, and what the page takes
    // from the window.
    const assets: {
        [ratio: string]: { [name: string]: string };
    } & {
        links: { home: string; mail: string; homeCaption: string; copyright: string };
        zooms: number[];
        logo: { left: number; top: number; width: number; height: number; svg: string };
    };
    export default assets;
}

declare module 'selvaro-texts' {
    const texts: { [language: string]: { [german: string]: string } };
    export default texts;
}

// The single file's module bytes, as base64, or nothing in the folder form.
declare const SELVARO_WASM_BASE64: string;
// The single file's pictures of the other ratios, and its phase pictures
// of every language and ratio, as JSON by ratio and by language-ratio, or
// nothing in the folder form, which fetches them.
declare const SELVARO_PICTURES: string;
declare const SELVARO_PHASES: string;
// The phase pictures' keys that another key's pictures serve, as JSON.
declare const SELVARO_PHASE_ALIASES: string;
// The bodies' labels by language, screen and ratio, as the phase pictures.
declare const SELVARO_LABELS: string;
declare const SELVARO_LABEL_ALIASES: string;
// The bodies in the other colour schemes by scheme and ratio, likewise.
declare const SELVARO_SCHEMES: string;

declare module './pagetexts.js' {
    const texts: {
        endedText: string;
        noWasmText: string;
        loadFailedText: string;
        closeText: string;
        savePngText: string;
        saveSvgText: string;
        cancelText: string;
    };
    export default texts;
}
