// SPDX-License-Identifier: GPL-3.0-or-later
// Bundles the page into its two forms:
//   OUTPUT/            index.html, selvaro.js, selvaro.css, selvaro_core.wasm
//                      and the icon, for any web server, with the pictures
//                      of the other zooms, the phase marks', the labels' and
//                      the other colour schemes' beside them, and the
//                      lesson's pictures in OUTPUT/lesson/, which the page
//                      fetches when it first needs them;
//   OUTPUT/selvaro.html one file with everything inlined, the module's bytes
//                      and the lesson's pictures included, that opens from a
//                      folder (file://) without any network.
// Usage: node bundle.mjs CORE_FOLDER ASSETS.json ASSETS@2x.json TEXTS.json ICON.png LESSON_FOLDER OUTPUT
// (the sprites of selvaro_web_assets, made on a screen of ratio 1 and of 2,
// and the folder its lesson command made)
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [core, assets, assets2x, texts, icon, lesson, output] = process.argv.slice(2);
const web = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
fs.mkdirSync(output, { recursive: true });

const wasm = fs.readFileSync(path.join(core, 'selvaro_core.wasm'));

// What every start needs apart from the rest: the pictures of ratios 1 and
// 2 and what the page takes from the window; each other ratio's pictures,
// and each language's phase pictures of each ratio, are a file of their
// own in the folder, and inside the single file.
const { phases, labels, schemes, ...all } = JSON.parse(fs.readFileSync(assets, 'utf8'));
const { phases: phases2x, labels: labels2x } = JSON.parse(fs.readFileSync(assets2x, 'utf8'));
const ratios = Object.keys(all).filter((key) => /^[0-9.]+$/.test(key));
const always = Object.fromEntries(Object.entries(all).filter(([key]) => !ratios.includes(key) || key === '1' || key === '2'));
const startAssets = path.join(path.dirname(path.resolve(assets)), 'start-assets.json');
fs.writeFileSync(startAssets, JSON.stringify(always));
const pictures = Object.fromEntries(ratios.filter((key) => key !== '1' && key !== '2').map((key) => [key, all[key]]));
// By language, screen and ratio: "de-2-1.5". Most are the same on either
// screen (the text's hinting differs at a ratio of 1 only): those are kept
// once, and the page is told which other key has them.
const phasePictures = {};
const phaseAliases = {};
const seen = new Map();
for (const p of [phases, phases2x])
    for (const [language, legends] of Object.entries(p.legends))
        for (const key of Object.keys(p.marks)) {
            const pictures = {
                marks: { [key]: p.marks[key] },
                legends: Object.fromEntries(Object.entries(legends).map(([state, l]) => [state, { width: l.width, height: l.height, [key]: l[key] }])),
            };
            const name = `${language}-${p.screen}-${key}`;
            const text = JSON.stringify(pictures);
            if (seen.has(text)) {
                phaseAliases[name] = seen.get(text);
                continue;
            }
            seen.set(text, name);
            phasePictures[name] = pictures;
        }

// The bodies' labels alike, by language, screen and ratio, which the page
// fetches when "Beschriftung" is first chosen.
const labelPictures = {};
const labelAliases = {};
const labelsSeen = new Map();
for (const l of [labels, labels2x])
    for (const [language, { places, pictures }] of Object.entries(l.languages))
        for (const [key, ratio] of Object.entries(pictures)) {
            const name = `${language}-${l.screen}-${key}`;
            const text = JSON.stringify({ places, pictures: ratio });
            if (labelsSeen.has(text)) {
                labelAliases[name] = labelsSeen.get(text);
                continue;
            }
            labelsSeen.set(text, name);
            labelPictures[name] = { places, pictures: ratio };
        }

// The bodies in the other colour schemes with the scheme's ground, by
// scheme and ratio: "1-2"; fetched when a scheme is first chosen.
const schemePictures = {};
for (const [scheme, { ground, ...byRatio }] of Object.entries(schemes))
    for (const [key, sprites] of Object.entries(byRatio))
        schemePictures[`${scheme}-${key}`] = { ground, sprites };
// The lesson's pictures, by the name of their file.
const lessonFiles = fs.readdirSync(lesson).filter((f) => f.endsWith('.json')).sort();
const lessonTables = Object.fromEntries(lessonFiles.map((f) => [f.replace(/\.json$/, ''), JSON.parse(fs.readFileSync(path.join(lesson, f), 'utf8'))]));

async function bundle(wasmBase64, inline) {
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
            'selvaro-assets': startAssets,
            'selvaro-texts': path.resolve(texts),
        },
        define: {
            SELVARO_WASM_BASE64: JSON.stringify(wasmBase64),
            SELVARO_PICTURES: JSON.stringify(inline ? JSON.stringify(pictures) : ''),
            SELVARO_PHASES: JSON.stringify(inline ? JSON.stringify(phasePictures) : ''),
            SELVARO_PHASE_ALIASES: JSON.stringify(JSON.stringify(phaseAliases)),
            SELVARO_LABELS: JSON.stringify(inline ? JSON.stringify(labelPictures) : ''),
            SELVARO_LABEL_ALIASES: JSON.stringify(JSON.stringify(labelAliases)),
            SELVARO_SCHEMES: JSON.stringify(inline ? JSON.stringify(schemePictures) : ''),
            SELVARO_LESSON: JSON.stringify(inline ? JSON.stringify(lessonTables) : ''),
        },
        logLevel: 'warning',
    });
    return result.outputFiles[0].text;
}

const html = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
const css = fs.readFileSync(path.join(web, 'selvaro.css'), 'utf8');

// The folder.
fs.writeFileSync(path.join(output, 'selvaro.js'), await bundle('', false));
for (const [key, sprites] of Object.entries(pictures))
    fs.writeFileSync(path.join(output, `selvaro-bild-${key}.json`), JSON.stringify(sprites));
for (const [key, phase] of Object.entries(phasePictures))
    fs.writeFileSync(path.join(output, `selvaro-phasen-${key}.json`), JSON.stringify(phase));
for (const [key, scheme] of Object.entries(schemePictures))
    fs.writeFileSync(path.join(output, `selvaro-farben-${key}.json`), JSON.stringify(scheme));
for (const [key, label] of Object.entries(labelPictures))
    fs.writeFileSync(path.join(output, `selvaro-beschriftung-${key}.json`), JSON.stringify(label));
fs.mkdirSync(path.join(output, 'lesson'));
for (const f of lessonFiles)
    fs.copyFileSync(path.join(lesson, f), path.join(output, 'lesson', f));
fs.writeFileSync(path.join(output, 'index.html'), html);
fs.writeFileSync(path.join(output, 'selvaro.css'), css);
fs.copyFileSync(path.join(core, 'selvaro_core.wasm'), path.join(output, 'selvaro_core.wasm'));
fs.copyFileSync(icon, path.join(output, 'selvaro.png'));

// The single file: its script and style inline, so its policy lets inline
// code run, and still lets it reach nothing outside itself.
const script = (await bundle(wasm.toString('base64'), true)).replace(/<\/(script)/gi, '<\\/$1');
const single = html
    .replace(/content="default-src[^"]*"/, `content="default-src 'none'; img-src data: blob:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'"`)
    .replace('<link rel="icon" href="selvaro.png">', `<link rel="icon" href="data:image/png;base64,${fs.readFileSync(icon).toString('base64')}">`)
    .replace('<link rel="stylesheet" href="selvaro.css">', () => `<style>\n${css}</style>`)
    .replace('<script type="module" src="selvaro.js"></script>', () => `<script type="module">${script}</script>`);
fs.writeFileSync(path.join(output, 'selvaro.html'), single);
