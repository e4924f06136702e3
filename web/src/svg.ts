// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as an SVG document, byte for byte as the desktop's "Bild
// speichern" writes it: the ground, the bodies as circles with their
// outlines, the logo, every dot once, and the phase marks with their legend
// as the pictures the desktop embeds, in the desktop's order, its numbers
// and its layout of the XML. The desktop's writer is a paint engine of Qt's;
// this follows what it writes for the few things the picture draws.
import type { Body, Dot, Mark } from './core';
import type { Rect } from './picture';

// A picture of device pixels and its PNG as the desktop embeds it.
export interface Embedded {
    width: number;
    height: number;
    svg: string;
}

export interface SvgPicture {
    title: string;
    // The client area, in CSS pixels, and the zoom.
    width: number;
    height: number;
    zoom: number;
    // The zoom times the screen's ratio, which the marks' pictures are made
    // for and placed on.
    ratio: number;
    // The CSS pixel of the scene's (0, 0), where the picture is centred.
    offset: { x: number; y: number };
    bodies: Body[];
    logo: Rect & { svg: string };
    dots: Dot[];
    // The phase marks' pictures (by phase) and the legend's, or none.
    marks: Mark[];
    markPictures: Embedded[] | null;
    // Where the legend lies, in the scene's pixels.
    legend: (Rect & { picture: Embedded }) | null;
}

// QString::number(x, 'g', 12).
export function number(x: number): string {
    if (x === 0)
        return '0';
    const exponent = Math.floor(Math.log10(Math.abs(x)));
    if (exponent < -4 || exponent >= 12) {
        const [mantissa, power] = x.toExponential(11).split('e');
        const p = Number(power);
        return `${mantissa.replace(/\.?0+$/, '')}e${p < 0 ? '-' : '+'}${String(Math.abs(p)).padStart(2, '0')}`;
    }
    const text = x.toPrecision(12);
    return text.includes('.') ? text.replace(/\.?0+$/, '') : text;
}

// As QXmlStreamWriter escapes text and attributes.
function escaped(text: string): string {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// A colour of the scene's (blue in its high byte) as #rrggbb.
function colorName(color: number): string {
    const hex = (n: number) => n.toString(16).padStart(2, '0');
    return `#${hex(color & 0xff)}${hex((color >> 8) & 0xff)}${hex((color >> 16) & 0xff)}`;
}

// Whether two rectangles of whole pixels share a pixel, as QRect's do.
function meet(a: Rect, b: Rect): boolean {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.left + b.width && b.left < a.left + a.width
        && a.top < b.top + b.height && b.top < a.top + a.height;
}

// QRectF's toAlignedRect.
function aligned(left: number, top: number, width: number, height: number): Rect {
    const l = Math.floor(left), t = Math.floor(top);
    return { left: l, top: t, width: Math.ceil(left + width) - l, height: Math.ceil(top + height) - t };
}

const Outline = 'stroke="#000000" stroke-width="1" stroke-linecap="square" stroke-linejoin="bevel"';
const DotSize = 6;

export function svgText(s: SvgPicture): string {
    const lines: string[] = [];
    const o = s.offset;
    const grouped = s.zoom !== 1 || o.x !== 0 || o.y !== 0;
    const indent = grouped ? '  ' : ' ';
    const element = (text: string) => lines.push(indent + text);
    const image = (x: number, y: number, w: number, h: number, href: string) =>
        element(`<image x="${number(x)}" y="${number(y)}" width="${number(w)}" height="${number(h)}" preserveAspectRatio="none" xlink:href="${href}"/>`);

    // The part of the scene the picture shows.
    const all = aligned(-o.x / s.zoom, -o.y / s.zoom, s.width / s.zoom, s.height / s.zoom);
    element(`<rect x="${all.left}" y="${all.top}" width="${all.width}" height="${all.height}" fill="#fffbf0" stroke="none"/>`);
    for (const b of s.bodies) {
        if (!b.visible || !meet(all, b))
            continue;
        const left = b.left + 0.5, top = b.top + 0.5, w = b.width - 1, h = b.height - 1;
        element(`<ellipse cx="${number(left + w / 2)}" cy="${number(top + h / 2)}" rx="${number(w / 2)}" ry="${number(h / 2)}" fill="${colorName(b.color)}" ${Outline}/>`);
    }
    if (meet(all, s.logo))
        image(s.logo.left, s.logo.top, s.logo.width, s.logo.height, s.logo.svg);
    for (const d of s.dots) {
        if (!meet(all, { left: d.left, top: d.top, width: DotSize, height: DotSize }))
            continue;
        element(`<ellipse cx="${number(d.left + DotSize / 2)}" cy="${number(d.top + DotSize / 2)}" rx="3" ry="3" fill="${colorName(d.color)}" stroke="none"/>`);
    }
    // Each on the device pixel nearest its corner at the marks' ratio: on
    // the vector file's own pixels, shifted as the picture is, where that is
    // the zoom; else on the grid of that ratio from the scene's (0, 0).
    const onGrid = (x: number, shift: number) =>
        s.ratio === s.zoom ? Math.floor(x * s.zoom + shift + 0.5) * (1 / s.zoom) + -shift / s.zoom : Math.floor(x * s.ratio + 0.5) * (1 / s.ratio);
    const onPixel = (x: number) => onGrid(x, o.x);
    const onPixelY = (y: number) => onGrid(y, o.y);
    if (s.markPictures) {
        for (const m of s.marks) {
            const left = m.x - 6, top = m.y - 6;
            if (!meet(all, aligned(left, top, 12, 12)))
                continue;
            const p = s.markPictures[m.phase];
            image(onPixel(left), onPixelY(top), p.width / s.ratio, p.height / s.ratio, p.svg);
        }
    }
    const l = s.legend;
    if (l && meet(all, aligned(l.left, l.top, l.width, l.height)))
        image(onPixel(l.left), onPixelY(l.top), l.picture.width / s.ratio, l.picture.height / s.ratio, l.picture.svg);

    const head = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width="${s.width}" height="${s.height}" viewBox="0 0 ${s.width} ${s.height}">`,
        ` <title>${escaped(s.title)}</title>`,
        ' <desc>Animation der Selvaro</desc>',
    ];
    if (grouped)
        head.push(` <g transform="matrix(${number(s.zoom)} 0 0 ${number(s.zoom)} ${number(o.x)} ${number(o.y)})">`);
    const tail = grouped ? [' </g>', '</svg>'] : ['</svg>'];
    return [...head, ...lines, ...tail].join('\n') + '\n';
}
