// Runs the test programs compiled to WebAssembly (web/Tests.cmake) under Node, a few at a time,
// and reports each program and the total. Exits 1 when a test failed or a program did not run.
//
//   node tests/web/run_wasm_tests.mjs DIR [--jobs N] [--filter GTEST_FILTER]
//
// DIR holds tests_*.js with their .wasm. Each program runs in its own Node process from the
// source tree's root (the tests find the shipped data there) with a fresh temporary folder.

import {spawn} from 'node:child_process';
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {availableParallelism, tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const dir = args.find((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const jobs = Math.max(1, Number(option('--jobs', Math.min(4, availableParallelism()))));
const filter = option('--filter', '');
if (!dir) {
  console.error('usage: node tests/web/run_wasm_tests.mjs DIR [--jobs N] [--filter GTEST_FILTER]');
  process.exit(2);
}

const programs = readdirSync(dir).filter((f) => /^tests_.*\.js$/.test(f)).sort();
if (programs.length === 0) {
  console.error(`run_wasm_tests: no test programs in ${dir}`);
  process.exit(1);
}

function run(program) {
  return new Promise((done) => {
    const tmp = mkdtempSync(join(tmpdir(), 'lumiq-wasm-'));
    const gtestArgs = ['--gtest_brief=1', '--gtest_color=no'];
    if (filter) gtestArgs.push(`--gtest_filter=${filter}`);
    const started = Date.now();
    const child = spawn(process.execPath, ['--stack-size=4096', join(resolve(dir), program), ...gtestArgs], {
      cwd: root,
      env: {...process.env, TMPDIR: tmp, LUMIQ_TEST: '1'},
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    child.stdout.on('data', (d) => (output += d));
    child.stderr.on('data', (d) => (output += d));
    child.on('close', (code, signal) => {
      rmSync(tmp, {recursive: true, force: true});
      // gtest's summary: "[  PASSED  ] N tests." and a "[  FAILED  ] Suite.Test" line per failure.
      const passed = Number((output.match(/\[  PASSED  \] (\d+) test/) || [0, 0])[1]);
      const failed = new Set(output.match(/^\[  FAILED  \] \w[\w/]*\.\w[\w/]*/gm) || []).size;
      const ran = /\[==========\] \d+ tests? from/.test(output);
      done({program, code, signal, passed, failed, ran, output, seconds: (Date.now() - started) / 1000});
    });
  });
}

const results = [];
let next = 0;
async function worker() {
  while (next < programs.length) {
    const r = await run(programs[next++]);
    results.push(r);
    const ok = r.code === 0 && r.ran && r.failed === 0;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${r.program.replace(/\.js$/, '')}: ${r.passed} passed, ${r.failed} failed` +
                ` (${r.seconds.toFixed(1)} s)`);
    if (!ok) console.log(r.output.split('\n').filter((l) => l.trim()).slice(-60).join('\n'));
  }
}
await Promise.all(Array.from({length: Math.min(jobs, programs.length)}, worker));

const passed = results.reduce((n, r) => n + r.passed, 0);
const failed = results.reduce((n, r) => n + r.failed, 0);
const broken = results.filter((r) => r.code !== 0 && r.failed === 0).length;
console.log(`wasm: ${programs.length} programs${broken ? `, ${broken} did not finish` : ''}`);
console.log(`wasm: ${passed} passed, ${failed} failed`);
process.exit(failed > 0 || broken > 0 ? 1 : 0);
