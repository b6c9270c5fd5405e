// Prints one line per input: the input's UTF-8 bytes in hex, a tab, and its compressToEncodedURIComponent.
// Usage: node vectors.js [--table]   (--table: only the small set that is committed as vectors.tsv)
'use strict';
const LZString = require('lz-string');

const fixed = [
  '', 'a', 'abc', 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'abababababababababab',
  'hello world hello world hello world',
  '__proto__', '__proto__ __proto__ __proto__', '__proto__'.repeat(30), 'a__proto__'.repeat(25), '__proto___proto___proto__x', '__proto_', 'x__proto__y__proto__',
  'constructor toString hasOwnProperty valueOf constructor toString',
  'caf\u00e9 \u00fcber na\u00efve \u00ff\u00fe\u0080', '\u00dcnder Mountain!',
  '\u5730\u4e0b\u57ce\u5730\u4e0b\u57ce\u5730\u4e0b',
  '\u{1F600}', '\u{1F600}\u{1F600}\u{1F600}a\u{1F600}', 'a\u{10FFFF}b\u{10000}\u{1F3F0}\u{1F3F0}',
  '\uFFFD\uFFFF\uFFFE\u0100\u00ff',
  'map dungeon "The Sunken Keep"\n# a comment\n\nroom A 4x3 "Hall"\nroom B 2x2\nconnect A -> B\n',
  'map hexcrawl Isles\r\n0,0 plains\r\n1,0 forest "Wood"\r\n',
  'tab\there\u0000nul\u001f',
  'room '.repeat(200),
];

// A small seeded generator, so every run prints the same inputs.
function mulberry32(seed) {
  return function () {
    seed |= 0; seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function randomText(next, kind, length) {
  let s = '';
  const pick = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  for (let i = 0; i < length; i++) {
    switch (kind) {
      case 0: s += String.fromCodePoint(pick(32, 126)); break;
      case 1: s += String.fromCodePoint(pick(0, 1) ? pick(128, 255) : pick(32, 126)); break;
      case 2: {
        let cp = pick(0x100, 0xFFFF);
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0x4E00 + (cp & 0xFF);
        s += String.fromCodePoint(cp);
        break;
      }
      case 3: s += String.fromCodePoint(pick(0, 2) ? pick(0x10000, 0x10FFFF) : pick(97, 99)); break;
      case 4: s += ['room ', 'A', 'B', '\n', '__proto__', '_', 'map ', '\u00e9', '\u{1F600}'][pick(0, 8)]; break;
      default: s += String.fromCodePoint(pick(0, 3) ? pick(97, 100) : pick(0x10000, 0x10010)); break;
    }
  }
  return s;
}

const tableOnly = process.argv.includes('--table');
const inputs = fixed.slice();
const next = mulberry32(tableOnly ? 7 : 20240611);
const randomCount = tableOnly ? 30 : 400;
for (let i = 0; i < randomCount; i++) inputs.push(randomText(next, i % 6, Math.floor(next() * (tableOnly ? 60 : 400))));
// Long runs of repeated words, so phrases grow as long as "__proto__".
for (let i = 0; i < 4; i++) inputs.push(randomText(next, 4, 300));
if (!tableOnly) {
  inputs.push(randomText(next, 4, 20000));
  inputs.push(randomText(next, 2, 120000));  // enough phrases for codes wider than 16 bits
}

const lines = inputs.map((s) => Buffer.from(s, 'utf8').toString('hex') + '\t' + LZString.compressToEncodedURIComponent(s));
process.stdout.write(lines.join('\n') + '\n');
