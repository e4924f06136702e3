// SPDX-License-Identifier: GPL-3.0-or-later
// The page's texts are the desktop's: German in the code, other languages
// from the desktop's translation files, read at build time.
import texts from 'selvaro-texts';

let table: { [german: string]: string } | undefined;

// The language asked for by ?lang=; an unknown one is named, and the page
// stays German.
export function chooseLanguage(search: string): { language: string; unknown?: string } {
    const asked = new URLSearchParams(search).get('lang');
    if (!asked || asked === 'de')
        return { language: 'de' };
    if (Object.prototype.hasOwnProperty.call(texts, asked)) {
        table = texts[asked];
        return { language: asked };
    }
    return { language: 'de', unknown: asked };
}

export function tr(german: string): string {
    return (table && table[german]) || german;
}

// A caption with its accelerator marked by "&", as the desktop's menus
// have them: the text without the mark, and the marked character.
export function accelerated(caption: string): { text: string; key?: string } {
    const i = caption.indexOf('&');
    if (i < 0 || i + 1 >= caption.length)
        return { text: caption.replace('&&', '&') };
    return { text: caption.slice(0, i) + caption.slice(i + 1), key: caption[i + 1] };
}

// The desktop's rule for menus without marks of their own: each item takes
// the first digit or letter A-Z of its caption that no earlier item of the
// same menu has taken.
export function assignAccelerators(captions: string[]): string[] {
    const taken = new Set<string>();
    return captions.map((caption) => {
        if (caption.includes('&'))
            return caption;
        for (let i = 0; i < caption.length; ++i) {
            const c = caption[i].toUpperCase();
            if (/[0-9A-Z]/.test(c) && !taken.has(c)) {
                taken.add(c);
                return caption.slice(0, i) + '&' + caption.slice(i);
            }
        }
        return caption;
    });
}

// The languages there are, German first.
export function languages(): string[] {
    return ['de', ...Object.keys(texts)];
}

// QString::arg's %1, %2 ... in a text.
export function arg(text: string, ...values: string[]): string {
    return text.replace(/%(\d)/g, (m, n) => (Number(n) >= 1 && Number(n) <= values.length ? values[Number(n) - 1] : m));
}
