// SPDX-License-Identifier: GPL-3.0-or-later
// The page's string table from the desktop's translation files: for each
// resources/translations/selvaro_<language>.ts, every finished translation
// by its German source text. Usage: node texts.mjs FOLDER OUTPUT.json
import fs from 'node:fs';
import path from 'node:path';

const [folder, output] = process.argv.slice(2);

function unescape(text) {
    return text
        .replace(/&#x([0-9a-fA-F]+);/g, (_, h) => String.fromCodePoint(parseInt(h, 16)))
        .replace(/&#(\d+);/g, (_, d) => String.fromCodePoint(Number(d)))
        .replace(/&lt;/g, '<')
        .replace(/&gt;/g, '>')
        .replace(/&quot;/g, '"')
        .replace(/&apos;/g, "'")
        .replace(/&amp;/g, '&');
}

const table = {};
for (const file of fs.readdirSync(folder).sort()) {
    const m = /^selvaro_(\w+)\.ts$/.exec(file);
    if (!m)
        continue;
    const texts = {};
    const xml = fs.readFileSync(path.join(folder, file), 'utf8');
    for (const [, message] of xml.matchAll(/<message\b[^>]*>([\s\S]*?)<\/message>/g)) {
        const source = /<source>([\s\S]*?)<\/source>/.exec(message);
        const translation = /<translation(\s[^>]*)?>([\s\S]*?)<\/translation>/.exec(message);
        if (!source || !translation || /type="(unfinished|obsolete|vanished)"/.test(translation[1] || ''))
            continue;
        texts[unescape(source[1])] = unescape(translation[2]);
    }
    table[m[1]] = texts;
}
fs.writeFileSync(output, JSON.stringify(table));
