// Offers bytes as a download from the web view: an anchor with the file name and a
// temporary object address. Inside the desktop program the shell asks where to save it.

const RELEASE_AFTER_MS = 3000;

export function offerDownload(bytes: Uint8Array, fileName: string, type = "application/pdf"): void {
  const blob = new Blob([bytes as BlobPart], { type });
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = address;
  anchor.download = fileName;
  anchor.style.display = "none";
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_AFTER_MS);
}
