// SPDX-License-Identifier: GPL-3.0-or-later
// Bundles the page into its two forms:
//   OUTPUT/            index.html, selvaro.js, selvaro.css, selvaro_core.wasm
//                      and the icon, for any web server, with the lesson's
//                      pictures in OUTPUT/lesson/, fetched when first needed;
//   OUTPUT/selvaro.html one file with everything inlined, the module's bytes
//                      and the lesson's pictures included, that opens from a
//                      folder (file://) without any network.
// Usage: node bundle.mjs CORE_FOLDER ASSETS.json TEXTS.json ICON.png LESSON_FOLDER OUTPUT
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [core, assets, texts, icon, lesson, output] = process.argv.slice(2);
const web = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
fs.mkdirSync(output, { recursive: true });

const wasm = fs.readFileSync(path.join(core, 'selvaro_core.wasm'));

const lessonFiles = fs.readdirSync(lesson).filter((f) => f.endsWith('.json')).sort();

async function bundle(wasmBase64, lessonTables) {
    const result = await build({
        entryPoints: [path.join(web, 'src/main.ts')],
        bundle: true,
        format: 'esm',
        target: 'es2020',
        minify: true,
        write: false,
        legalComments: 'none',
        alias: {
            'selvaro-core': path.resolve(core, 'selvaro_core.mjs'),
            'selvaro-assets': path.resolve(assets),
            'selvaro-texts': path.resolve(texts),
        },
        define: { SELVARO_WASM_BASE64: JSON.stringify(wasmBase64), SELVARO_LESSON: lessonTables },
        logLevel: 'warning',
    });
    return result.outputFiles[0].text;
}

const html = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
const css = fs.readFileSync(path.join(web, 'selvaro.css'), 'utf8');

// The folder.
fs.writeFileSync(path.join(output, 'selvaro.js'), await bundle('', 'null'));
fs.mkdirSync(path.join(output, 'lesson'));
for (const f of lessonFiles)
    fs.copyFileSync(path.join(lesson, f), path.join(output, 'lesson', f));
fs.writeFileSync(path.join(output, 'index.html'), html);
fs.writeFileSync(path.join(output, 'selvaro.css'), css);
fs.copyFileSync(path.join(core, 'selvaro_core.wasm'), path.join(output, 'selvaro_core.wasm'));
fs.copyFileSync(icon, path.join(output, 'selvaro.png'));

// The single file: its script and style inline, so its policy lets inline
// code run, and still lets it reach nothing outside itself.
const inlined = '{' + lessonFiles.map((f) => `${JSON.stringify(f.replace(/\.json$/, ''))}:${fs.readFileSync(path.join(lesson, f), 'utf8')}`).join(',') + '}';
const script = (await bundle(wasm.toString('base64'), inlined)).replace(/<\/(script)/gi, '<\\/$1');
const single = html
    .replace(/content="default-src[^"]*"/, `content="default-src 'none'; img-src data: blob:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'"`)
    .replace('<link rel="icon" href="selvaro.png">', `<link rel="icon" href="data:image/png;base64,${fs.readFileSync(icon).toString('base64')}">`)
    .replace('<link rel="stylesheet" href="selvaro.css">', () => `<style>\n${css}</style>`)
    .replace('<script type="module" src="selvaro.js"></script>', () => `<script type="module">${script}</script>`);
fs.writeFileSync(path.join(output, 'selvaro.html'), single);
