#version 110
// The floor: the cheapest full-screen pass, one constant colour per pixel.
void main() { gl_FragColor = vec4(1.0, 0.01, 0.01, 1.0); }
//~
