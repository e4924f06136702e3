// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the lesson on the Moon's phases, made by the desktop's own
// painter at build time (selvaro_web_assets lesson): the Earth and the Moon
// lit from each of the Sun's 360 directions, the inset "Blick von der Erde"
// for each of the 30 phase angles the steps reach, the arrow of the
// sunlight in frame "Erde", and the line "Nicht maßstäblich" of a picture
// taken away. They are fetched when an item is first switched on, for the
// page's language and pixel ratio only; the single file carries them.

// A part of the picture: its place in logical pixels and its image.
export interface Part {
    left: number;
    top: number;
    width: number;
    height: number;
    image: HTMLImageElement;
}

// The single file's tables, by name, as JSON text, read once when first
// needed; empty in the folder form.
declare const SELVARO_LESSON: string;
let inlined: { [name: string]: unknown } | undefined;

type Raw = [number, number, number, number, string];

function image(address: string): Promise<HTMLImageElement> {
    return new Promise((resolve, reject) => {
        const i = new Image();
        i.onload = () => resolve(i);
        i.onerror = () => reject(new Error('lesson picture'));
        i.src = address;
    });
}

async function table(name: string): Promise<unknown> {
    if (typeof SELVARO_LESSON === 'string' && SELVARO_LESSON) {
        inlined ??= JSON.parse(SELVARO_LESSON) as { [name: string]: unknown };
        return inlined[name];
    }
    const response = await fetch(`lesson/${name}.json`);
    if (!response.ok)
        throw new Error(name);
    return response.json();
}

async function parts(raw: { [key: string]: Raw }): Promise<Map<number, Part>> {
    const entries = await Promise.all(
        Object.entries(raw).map(async ([key, [left, top, width, height, address]]) =>
            [Number(key), { left, top, width, height, image: await image(address) }] as [number, Part]),
    );
    return new Map(entries);
}

async function images(raw: { [key: string]: string }): Promise<Map<number, HTMLImageElement>> {
    const entries = await Promise.all(Object.entries(raw).map(async ([key, address]) => [Number(key), await image(address)] as [number, HTMLImageElement]));
    return new Map(entries);
}

export interface DayNight {
    erde: Map<number, HTMLImageElement>;
    mond: Map<number, HTMLImageElement>;
}

// Each table once, when first asked for.
export class LessonPictures {
    private loads = new Map<string, Promise<unknown>>();

    constructor(private readonly language: string) {}

    private once<T>(name: string, make: () => Promise<T>): Promise<T> {
        let p = this.loads.get(name);
        if (!p) {
            p = make();
            // A failed load may be tried again.
            p.catch(() => this.loads.delete(name));
            this.loads.set(name, p);
        }
        return p as Promise<T>;
    }

    // The inset for each phase angle in whole degrees.
    insets(ratio: number): Promise<Map<number, Part>> {
        const name = `inset-${this.language}-${ratio}`;
        return this.once(name, async () => parts((await table(name)) as { [key: string]: Raw }));
    }

    // The arrow and its label for each direction of the Sun, as one or two
    // parts: a label's picture serves every direction that draws it alike.
    arrows(ratio: number): Promise<Map<number, Part[]>> {
        const name = `arrow-${this.language}-${ratio}`;
        return this.once(name, async () => {
            const raw = (await table(name)) as { [key: string]: unknown };
            const pictures = await Promise.all((raw.images as string[]).map(image));
            const arrows = new Map<number, Part[]>();
            for (const [key, list] of Object.entries(raw))
                if (key !== 'images')
                    arrows.set(Number(key), (list as number[][]).map(([left, top, width, height, i]) => ({ left, top, width, height, image: pictures[i] })));
            return arrows;
        });
    }

    dayNight(ratio: number): Promise<DayNight> {
        const name = `daynight-${ratio}`;
        return this.once(name, async () => {
            const raw = (await table(name)) as { erde: { [key: string]: string }; mond: { [key: string]: string } };
            const [erde, mond] = await Promise.all([images(raw.erde), images(raw.mond)]);
            return { erde, mond };
        });
    }

    // The line at the picture's bottom edge.
    note(ratio: number): Promise<Part> {
        const name = `note-${this.language}`;
        return this.once(name, async () => parts((await table(name)) as { [key: string]: Raw })).then((m) => m.get(ratio)!);
    }
}
