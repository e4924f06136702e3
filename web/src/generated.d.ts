// SPDX-License-Identifier: GPL-3.0-or-later
// What the build makes for the page: the core's module, the sprites and
// links drawn by the desktop's own painters, and the English texts of the
// desktop's translation file.
declare module 'selvaro-core' {
    const createSelvaroCore: (options: { wasmBinary?: Uint8Array }) => Promise<unknown>;
    export default createSelvaroCore;
}

declare module 'selvaro-assets' {
    const assets: {
        [ratio: string]: { [name: string]: string };
    } & { links: { home: string; mail: string; homeCaption: string; copyright: string } };
    export default assets;
}

declare module 'selvaro-texts' {
    const texts: { [language: string]: { [german: string]: string } };
    export default texts;
}

// The single file's module bytes, as base64, or nothing in the folder form.
declare const SELVARO_WASM_BASE64: string;
// The single file's phase pictures, every language's as JSON, or nothing in
// the folder form, which fetches them.
declare const SELVARO_PHASES: string;

declare module './pagetexts.js' {
    const texts: { endedText: string; noWasmText: string; loadFailedText: string; closeText: string };
    export default texts;
}
