// Runs the Khronos glTF validator on the files named on the command line and
// prints every issue it reports. Exits with 1 when a file has an error (or
// cannot be read), 0 otherwise. Needs the npm package gltf-validator, found
// through NODE_PATH (scripts/test installs it).
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function validate(file) {
  const data = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(data, {
    uri: path.basename(file),
    maxIssues: 100,
    externalResourceFunction: (uri) =>
      new Promise((resolve, reject) => {
        fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri)), (error, bytes) =>
          error ? reject(error.toString()) : resolve(new Uint8Array(bytes)));
      }),
  });
  const issues = report.issues;
  console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  for (const message of issues.messages) {
    console.log(`  ${['error', 'warning', 'info', 'hint'][message.severity]} ${message.code}: ` +
                `${message.message} (${message.pointer || message.offset || ''})`);
  }
  return issues.numErrors === 0;
}

(async () => {
  let ok = true;
  for (const file of process.argv.slice(2)) {
    try {
      ok = (await validate(file)) && ok;
    } catch (error) {
      console.log(`${file}: cannot be validated: ${error}`);
      ok = false;
    }
  }
  process.exit(ok ? 0 : 1);
})();
